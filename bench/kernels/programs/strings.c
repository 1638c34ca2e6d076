/* Strings: rounds of building a text from pieces and formatted numbers, then measuring it. The text grows
   in one buffer that doubles when full; numbers are written by a small decimal formatter. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include "kernel_clock.h"

typedef struct {
    char* bytes;
    size_t length, capacity;
} Text;

static void reserve(Text* t, size_t more) {
    if (t->length + more + 1 <= t->capacity) return;
    while (t->length + more + 1 > t->capacity) t->capacity *= 2;
    t->bytes = realloc(t->bytes, t->capacity);
}

static void appendText(Text* t, const char* piece) {
    size_t n = strlen(piece);
    reserve(t, n);
    memcpy(t->bytes + t->length, piece, n + 1);
    t->length += n;
}

static void appendInt(Text* t, int32_t value) {
    char digits[12], *start = digits + sizeof digits;
    uint32_t magnitude = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    *--start = 0;
    do *--start = (char)('0' + magnitude % 10);
    while (magnitude /= 10);
    if (value < 0) *--start = '-';
    appendText(t, start);
}

int main(void) {
    volatile int32_t rounds = 3000;
    double start = cpuMilliseconds();
    int32_t total = 0;
    for (int32_t round = 1; round <= rounds; round++) {
        Text s = {malloc(16), 0, 16};
        s.bytes[0] = 0;
        for (int32_t i = 1; i <= 1000; i++) {
            appendText(&s, "item");
            appendInt(&s, i);
            appendText(&s, ":");
            appendInt(&s, i * 3);
            appendText(&s, ";");
        }
        total += (int32_t)strlen(s.bytes);
        free(s.bytes);
    }
    report(start, total);
    return 0;
}
