#!/usr/bin/env bash
# The second test run: every test built with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and run headless. Any report of either fails the run. Leaks are suppressed only inside the
# system libraries listed in tools/sanitizers/leaks.supp; the few tests that ask for gigabytes, cap the
# address space, damage the heap on purpose or run a program without /proc skip themselves in this build.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=ON >/dev/null
cmake --build build-sanitize --target vorn_tests -j "$(nproc)"

supp="$PWD/tools/sanitizers"
# A finding ends the process with status 86, which no test expects of a program, so a finding in a child
# process fails its test as surely as one in the test itself.
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:detect_stack_use_after_return=0:handle_abort=1:exitcode=86"
export LSAN_OPTIONS="suppressions=$supp/leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=86:suppressions=$supp/undefined.supp"
# The software renderer on the video driver's own framebuffer: a GL driver would be unloaded before the
# leak check, leaving its leaks without a library name to tell them apart by.
cd build-sanitize
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 \
  ctest --output-on-failure -j "$(nproc)" -E '^input_end_to_end_tests$'
# Except the X input test: on the software framebuffer its first round reads the pointer of the start-up
# window as 0,0 (in the plain build too), so it keeps the driver's framebuffer, and without the leak check.
ASAN_OPTIONS="${ASAN_OPTIONS/detect_leaks=1/detect_leaks=0}" ctest --output-on-failure -R '^input_end_to_end_tests$'
