#include "startup/error_place.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>
#include <unwind.h>

extern "C" void* __libc_stack_end;  // the C library's note of the main thread's stack top

namespace {

struct Program {
    uintptr_t start = 0, end = 0;
    LineTable lines;
    uintptr_t stackLow = 0, stackHigh = 0;
} program;

// A runaway recursion is shown by its innermost and outermost calls.
constexpr size_t innermost = 16, outermost = 4;

// The noted chain: code addresses, the first where the error happened, then the return address of each
// call. Fixed storage, since a fault notes it inside the signal handler.
struct Chain {
    uintptr_t inner[innermost];
    uintptr_t outer[outermost];
    size_t count = 0;  // all the frames, also those left out
    bool exact = false;  // the first address is the faulting instruction, not a return address

    void add(uintptr_t address) {
        if (count < innermost) inner[count] = address;
        outer[count % outermost] = address;
        ++count;
    }
} chain;

bool inCode(uintptr_t address) { return address >= program.start && address < program.end; }

// Follows the frame pointers up from the frame whose EBP is given, while each frame lies higher on the
// stack than the one before and returns into the program. A runaway recursion can leave the innermost
// frame at the stack's lowest word.
void followFrames(uintptr_t ebp) {
    while (ebp >= program.stackLow && ebp % 4 == 0 && ebp + 8 <= program.stackHigh) {
        const uintptr_t* frame = reinterpret_cast<const uintptr_t*>(ebp);
        uintptr_t caller = frame[0], returnAddress = frame[1];
        if (!inCode(returnAddress)) return;
        chain.add(returnAddress);
        if (caller <= ebp) return;
        ebp = caller;
    }
}

struct Found {
    uintptr_t ip = 0, ebp = 0;
};

_Unwind_Reason_Code findProgramFrame(_Unwind_Context* context, void* data) {
    uintptr_t ip = _Unwind_GetIP(context);
    if (!inCode(ip)) return _URC_NO_REASON;
    auto* found = static_cast<Found*>(data);
    found->ip = ip;
    found->ebp = _Unwind_GetGR(context, 5);  // EBP in the unwinder's numbering of i386 registers
    return _URC_NORMAL_STOP;
}

// The line and function of a noted address: of the instruction itself for a fault, else of the call
// before the return address.
LineTable::Place placeOf(uintptr_t address, bool exact) {
    return program.lines.at(static_cast<uint32_t>(address - program.start - (exact ? 0 : 1)));
}

std::string lineText(const LineTable::Place& place) {
    return place.file ? *place.file + ":" + std::to_string(place.line) : std::string("?");
}

// The stack of the calling thread. For the main thread, the range the C library would give (its stack
// top down by the stack size limit) without its reading of the process's whole memory map, which costs
// half a millisecond of a start-up.
void stackBounds(uintptr_t& low, uintptr_t& high) {
    low = high = 0;
    rlimit limit;
    if (getpid() == gettid() && getrlimit(RLIMIT_STACK, &limit) == 0) {
        constexpr uintptr_t unlimited = uintptr_t(256) << 20;
        uintptr_t size = limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > unlimited ? unlimited : limit.rlim_cur;
        high = reinterpret_cast<uintptr_t>(__libc_stack_end);
        low = high > size ? high - size : 0;
        return;
    }
    pthread_attr_t attributes;
    void* bottom = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    pthread_attr_getstack(&attributes, &bottom, &size);
    pthread_attr_destroy(&attributes);
    low = reinterpret_cast<uintptr_t>(bottom);
    high = low + size;
}

}  // namespace

void setProgramLines(const uint8_t* code, size_t size, LineTable table) {
    program.start = reinterpret_cast<uintptr_t>(code);
    program.end = program.start + size;
    program.lines = std::move(table);
    stackBounds(program.stackLow, program.stackHigh);
    forgetPlace();
}

void clearProgramLines() {
    program = Program();
    forgetPlace();
}

void notePlaceOfError() {
    forgetPlace();
    if (program.start == program.end) return;
    Found found;
    _Unwind_Backtrace(findProgramFrame, &found);
    if (!found.ip) return;
    chain.add(found.ip);
    followFrames(found.ebp);
}

void notePlaceOfFault(const ucontext_t& context) {
    forgetPlace();
    uintptr_t eip = static_cast<uintptr_t>(context.uc_mcontext.gregs[REG_EIP]);
    if (!inCode(eip)) return;
    chain.add(eip);
    chain.exact = true;
    followFrames(static_cast<uintptr_t>(context.uc_mcontext.gregs[REG_EBP]));
}

void forgetPlace() {
    chain.count = 0;
    chain.exact = false;
}

std::string describeWithPlace(const char* text) {
    std::string message = text ? text : "";
    if (chain.count == 0 || !placeOf(chain.inner[0], chain.exact).file) return message;
    std::string described = lineText(placeOf(chain.inner[0], chain.exact)) + ": " + message;
    bool shortened = chain.count > innermost + outermost;
    for (size_t depth = 0; depth < chain.count; ++depth) {
        if (shortened && depth == innermost)
            described += "\n    ... " + std::to_string(chain.count - innermost - outermost) + " more calls";
        if (shortened && depth >= innermost && depth < chain.count - outermost) continue;
        uintptr_t address = depth < innermost ? chain.inner[depth] : chain.outer[depth % outermost];
        LineTable::Place place = placeOf(address, depth == 0 && chain.exact);
        described += "\n    in " + (place.function ? *place.function : std::string("?")) + " (" + lineText(place) + ")";
    }
    return described;
}
