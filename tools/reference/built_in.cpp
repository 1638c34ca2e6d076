#include "tools/reference/reference.h"

namespace reference {

// The build checked the reference before building it in, so reading it again finds no problems.
const Reference& builtIn() {
    static const Reference reference = [] {
        std::vector<Problem> problems;
        return load(builtInFiles(), problems);
    }();
    return reference;
}

}  // namespace reference
