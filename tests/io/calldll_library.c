/* Functions for the CallDLL tests, built as a shared library: each reads its in bank and answers in its
   out bank, so a test can see every argument arrive. */
#include <stdint.h>
#include <stdlib.h>

/* The sum of the in bank's bytes; the out bank gets them in reverse order. */
int sum_and_reverse(const uint8_t* in, int in_size, uint8_t* out, int out_size) {
    int sum = 0;
    for (int i = 0; i < in_size; ++i) {
        sum += in[i];
        if (i < out_size) out[i] = in[in_size - 1 - i];
    }
    return sum;
}

/* Removes its own arguments from the stack, as functions of the callee-cleans convention do. */
__attribute__((stdcall)) int sizes_callee_cleans(const uint8_t* in, int in_size, uint8_t* out, int out_size) {
    return in_size * 1000 + out_size;
}

/* Which pointers were null, as bits, and the sizes. */
int describe_arguments(const uint8_t* in, int in_size, uint8_t* out, int out_size) {
    return (in ? 1 : 0) | (out ? 2 : 0) | in_size << 4 | out_size << 12;
}

/* Damages the heap as a stray write into freed memory does, then allocates: the allocator faults while it
   holds its lock, as it does on a heap broken by a program. */
int corrupt_heap_then_allocate(const uint8_t* in, int in_size, uint8_t* out, int out_size) {
    char* volatile victim = malloc(4000); /* too large for the per-thread caches: freed into the shared bins */
    char* volatile guard = malloc(16);    /* keeps it apart from the top of the heap */
    free(victim);
    ((void* volatile*)victim)[1] = (void*)16; /* its back link now points into unmapped memory */
    char* volatile after = malloc(8000);
    return (after != 0) + (guard != 0);
}
