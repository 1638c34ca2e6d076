#include "tools/vorn/console_debug_host.h"

#include <algorithm>
#include <cstdio>

void ConsoleDebugHost::statement(int position, const char* file) {
    if (scopes_.empty()) scopes_.push_back({"", file, 0});
    scopes_.back().file = file;
    scopes_.back().line = position;
}

void ConsoleDebugHost::enterScope(void*, const char* function, const char* file) {
    scopes_.push_back({function ? function : "", file, 0});
}

void ConsoleDebugHost::leaveScope() {
    if (!scopes_.empty()) scopes_.pop_back();
}

void ConsoleDebugHost::log(const char* text) {
    std::fprintf(stderr, "%s\n", text ? text : "");
    std::fflush(stderr);
}

void ConsoleDebugHost::message(const char* text, bool serious) {
    if (!text || (!serious && returned_)) return;
    // A function entered but not yet at its first statement (a stack overflow on entry) has no line: the
    // error is placed at the call that entered it.
    auto where = std::find_if(scopes_.rbegin(), scopes_.rend(), [](const Scope& s) { return s.file && s.line > 0; });
    if (!serious || where == scopes_.rend()) {
        std::fprintf(stderr, "%s\n", text);
    } else {
        std::fprintf(stderr, "%s:%d: %s\n", where->file, where->line, text);
        // A runaway recursion is shown by its innermost and outermost calls.
        constexpr size_t innermost = 16, outermost = 4;
        size_t count = scopes_.size();
        for (size_t i = count; i-- > 0;) {
            size_t depth = count - 1 - i;
            if (count > innermost + outermost && depth == innermost)
                std::fprintf(stderr, "    ... %zu more calls\n", count - innermost - outermost);
            if (count > innermost + outermost && depth >= innermost && i >= outermost) continue;
            const Scope& s = scopes_[i];
            if (s.line > 0) std::fprintf(stderr, "    in %s (%s:%d)\n", s.function, s.file ? s.file : "?", s.line);
            else std::fprintf(stderr, "    in %s (%s)\n", s.function, s.file ? s.file : "?");
        }
    }
    std::fflush(stderr);
}
