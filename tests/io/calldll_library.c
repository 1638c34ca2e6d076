/* Functions for the CallDLL tests, built as a shared library: each reads its in bank and answers in its
   out bank, so a test can see every argument arrive. */
#include <malloc.h>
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
    /* A block larger than any free one, so that it is cut from the top of the heap: the block before it is in
       use and it cannot merge with it when freed (a smaller one could be part of a free block, which the
       write below would then miss). Below the mapping threshold, so that the heap holds it at all. */
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
    char* volatile victim = malloc(200000);
    char* volatile guard = malloc(200000); /* cut from the top after it, keeping it apart from the top */
    free(victim);                      /* into the shared bins */
    ((void* volatile*)victim)[1] = (void*)16; /* its back link now points into unmapped memory */
    char* volatile after = malloc(300000);
    return (after != 0) + (guard != 0);
}
