// The runtime's commands as the compiler sees them: name, result, parameters and defaults, all read from
// the registered signatures.
#include "compiler/ast.h"
#include "startup/signature.h"

namespace vorn {

void loadCommands(Program& program, const std::vector<std::string>& registered) {
    for (const std::string& name : registered) {
        std::optional<Signature> signature = parseSignature(name);
        if (!signature) continue;  // internal operations and type records
        Command command;
        command.spelling = signature->name;
        command.name = signature->name;
        for (char& c : command.name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        command.linkName = linkerName(name);
        command.shown = formatSignature(*signature);
        command.result = signature->result;
        for (const SignatureParameter& p : signature->parameters)
            command.params.push_back({p.type, p.hasDefault, p.defaultValue});
        program.commands[command.name] = std::move(command);
    }
}

}  // namespace vorn
