// Starts `vorn lsp` for Vorn Basic files and connects it to the editor: diagnostics, completion, hover,
// go to definition and document symbols all come from the server.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('vorn').get('path') || 'vorn';
  const server = { command, args: ['lsp'], transport: TransportKind.stdio };
  client = new LanguageClient(
    'vorn',
    'Vorn Basic',
    { run: server, debug: server },
    { documentSelector: [{ scheme: 'file', language: 'vorn' }] }
  );
  client.start().catch((error) => {
    vscode.window.showErrorMessage(`Vorn Basic: cannot start "${command} lsp": ${error.message}`);
  });
  context.subscriptions.push({ dispose: () => client && client.stop() });
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
