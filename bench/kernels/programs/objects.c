/* Objects: rounds of creating particles, moving them all, deleting a third of them while walking the list,
   summing the rest and deleting everything. Particles are allocated one by one and kept in a doubly linked
   list, as the language's instances are. */
#include <stdint.h>
#include <stdlib.h>
#include "kernel_clock.h"

typedef struct Particle {
    struct Particle *next, *prev;
    int32_t id, x, y, vx, vy;
} Particle;

static Particle list = {&list, &list, 0, 0, 0, 0, 0};

static Particle* newParticle(void) {
    Particle* p = malloc(sizeof *p);
    p->next = &list;
    p->prev = list.prev;
    list.prev->next = p;
    list.prev = p;
    return p;
}

static void deleteParticle(Particle* p) {
    p->prev->next = p->next;
    p->next->prev = p->prev;
    free(p);
}

int main(void) {
    volatile int32_t rounds = 1200;
    double start = cpuMilliseconds();
    uint32_t total = 0;
    for (int32_t round = 1; round <= rounds; round++) {
        for (int32_t k = 1; k <= 2000; k++) {
            Particle* p = newParticle();
            p->id = k, p->x = k, p->y = k * 3, p->vx = k & 7, p->vy = 3 - (k & 3);
        }
        for (int32_t stepping = 1; stepping <= 10; stepping++)
            for (Particle* p = list.next; p != &list; p = p->next) p->x += p->vx, p->y += p->vy;
        for (Particle *p = list.next, *next; p != &list; p = next) {
            next = p->next;
            if (p->id % 3 == 0) deleteParticle(p);
        }
        for (Particle* p = list.next; p != &list; p = p->next) total += (uint32_t)(p->x ^ p->y);
        while (list.next != &list) deleteParticle(list.next);
    }
    report(start, (int32_t)total);
    return 0;
}
