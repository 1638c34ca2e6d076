// The intermediate form's shared pieces: the control-flow edges of a function and the symbol table.
#include "compiler/ir.h"

#include <algorithm>

namespace vorn::ir {

void Function::linkBlocks() {
    for (Block& b : blocks) b.successors.clear(), b.predecessors.clear();
    std::vector<int> returnsFromGosub;
    for (Block& b : blocks)
        if (!b.insts.empty() && b.insts.back().op == Op::Gosub) returnsFromGosub.push_back(b.insts.back().other);
    for (size_t i = 0; i < blocks.size(); ++i) {
        Block& b = blocks[i];
        if (b.insts.empty()) continue;
        const Inst& last = b.insts.back();
        switch (last.op) {
        case Op::Jump:
        case Op::Gosub: b.successors = {last.target}; break;
        case Op::Branch:
        case Op::FBranch:
            b.successors = {last.target};
            if (last.other != last.target) b.successors.push_back(last.other);
            break;
        // A Return from a Gosub goes back to wherever a Gosub came from.
        case Op::GosubRet: b.successors = returnsFromGosub; break;
        default: break;
        }
        for (int s : b.successors) blocks[static_cast<size_t>(s)].predecessors.push_back(static_cast<int>(i));
    }
}

int Symbols::id(const std::string& name) {
    auto found = ids_.find(name);
    if (found != ids_.end()) return found->second;
    names_.push_back(name);
    return ids_[name] = static_cast<int>(names_.size() - 1);
}

}  // namespace vorn::ir
