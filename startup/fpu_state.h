// The x87 control word for a run: single precision, round to nearest even, every exception masked.
#pragma once
#include <cstdint>

class FpuRunState {
public:
    FpuRunState() {
        asm volatile("fnstcw %0" : "=m"(saved_));
        enterRunMode();
    }
    ~FpuRunState() { asm volatile("fninit\n\tfldcw %0" : : "m"(saved_)); }
    FpuRunState(const FpuRunState&) = delete;
    FpuRunState& operator=(const FpuRunState&) = delete;

    // Also empties the register stack, which a jump out of the middle of an expression leaves behind.
    static void enterRunMode() {
        static const uint16_t run = 0x007F;  // precision 24-bit, round to nearest, masks 0x3F
        asm volatile("fninit\n\tfldcw %0" : : "m"(run));
    }

private:
    uint16_t saved_;
};
