// vorn lsp: the language server on standard input and output. Runs until the editor sends exit or closes
// the connection; exits 0 after a shutdown request, else 1.
#include <cstdio>

#include "startup/command_registry.h"
#include "tools/vorn/commands.h"
#include "tools/vorn/lsp/language_server.h"

int lspCommand(int argc, char** argv) {
    if (argc != 0) {
        std::fprintf(stderr, "usage: vorn lsp\n");
        return 2;
    }
    CommandRegistry registry;
    CommandRegistry::fill(registry);
    std::vector<std::string> commands;
    for (const CommandRegistry::Entry& entry : registry.entries()) commands.push_back(entry.name);
    lsp::LanguageServer server(commands);
    for (;;) {
        lsp::Incoming incoming = lsp::readMessage(stdin);
        if (incoming.status == lsp::Incoming::End) break;
        if (incoming.status == lsp::Incoming::Broken) {
            std::fprintf(stderr, "vorn lsp: %s\n", incoming.problem.c_str());
            return 1;
        }
        if (incoming.status == lsp::Incoming::NotJson) {
            constexpr int parseError = -32700;
            lsp::writeMessage(stdout, {{"jsonrpc", "2.0"}, {"id", nullptr}, {"error", {{"code", parseError}, {"message", incoming.problem}}}});
            continue;
        }
        for (const lsp::json& reply : server.handle(incoming.message)) lsp::writeMessage(stdout, reply);
        if (server.exitRequested()) return server.exitCode();
    }
    return server.exitCode();
}
