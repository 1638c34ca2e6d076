/* Float arithmetic over arrays: the gravity of the sun and the four giant planets stepped in time, then
   their energy. */
#include <math.h>
#include <stdint.h>
#include "kernel_clock.h"

/* Each coordinate, velocity and mass is kept in its own array indexed by body. */
#define BODIES 5
static const float daysPerYear = 365.24f;
/* 4 times pi squared in single precision; the table's masses are multiplied by this. */
static const float solarMass = 4 * 3.14159274f * 3.14159274f;
static float x[BODIES], y[BODIES], z[BODIES], vx[BODIES], vy[BODIES], vz[BODIES], mass[BODIES];

/* x, y, z, vx, vy, vz (per day), mass (in solar masses) */
static const float initial[BODIES][7] = {
    {0, 0, 0, 0, 0, 0, 1},
    {4.84143144246472090e+00f, -1.16032004402742839e+00f, -1.03622044471123109e-01f, 1.66007664274403694e-03f,
     7.69901118419740425e-03f, -6.90460016972063023e-05f, 9.54791938424326609e-04f},
    {8.34336671824457987e+00f, 4.12479856412430479e+00f, -4.03523417114321381e-01f, -2.76742510726862411e-03f,
     4.99852801234917238e-03f, 2.30417297573763929e-05f, 2.85885980666130812e-04f},
    {1.28943695621391310e+01f, -1.51111514016986312e+01f, -2.23307578892655734e-01f, 2.96460137564761618e-03f,
     2.37847173959480950e-03f, -2.96589568540237556e-05f, 4.36624404335156298e-05f},
    {1.53796971148509165e+01f, -2.59193146099879641e+01f, 1.79258772950371181e-01f, 2.68067772490389322e-03f,
     1.62824170038242295e-03f, -9.51592254519715870e-05f, 5.15138902046611451e-05f},
};

/* One time step: every pair i < j (ten pairs for five bodies) pulls both bodies toward each other
   by the other's mass times dt over the distance cubed, in opposite directions. */
static void advance(float dt) {
    for (int i = 0; i < BODIES; i++) {
        for (int j = i + 1; j < BODIES; j++) {
            float dx = x[i] - x[j], dy = y[i] - y[j], dz = z[i] - z[j];
            float d2 = dx * dx + dy * dy + dz * dz;
            /* d2 * sqrtf(d2) is the distance cubed. */
            float mag = dt / (d2 * sqrtf(d2));
            vx[i] = vx[i] - dx * mass[j] * mag;
            vy[i] = vy[i] - dy * mass[j] * mag;
            vz[i] = vz[i] - dz * mass[j] * mag;
            vx[j] = vx[j] + dx * mass[i] * mag;
            vy[j] = vy[j] + dy * mass[i] * mag;
            vz[j] = vz[j] + dz * mass[i] * mag;
        }
    }
    /* Positions move only after all velocities change, so every pair used the positions from the
       start of the step. */
    for (int i = 0; i < BODIES; i++) {
        x[i] = x[i] + dt * vx[i];
        y[i] = y[i] + dt * vy[i];
        z[i] = z[i] + dt * vz[i];
    }
}

/* Kinetic energy of each body minus the potential of each pair, mass times mass over distance. */
static float energy(void) {
    float e = 0;
    for (int i = 0; i < BODIES; i++) {
        e = e + 0.5f * mass[i] * (vx[i] * vx[i] + vy[i] * vy[i] + vz[i] * vz[i]);
        for (int j = i + 1; j < BODIES; j++) {
            float dx = x[i] - x[j], dy = y[i] - y[j], dz = z[i] - z[j];
            e = e - mass[i] * mass[j] / sqrtf(dx * dx + dy * dy + dz * dz);
        }
    }
    return e;
}

int main(void) {
    /* volatile keeps the compiler from folding the step count into a constant. */
    volatile int32_t steps = 3000000;
    double start = cpuMilliseconds();
    for (int i = 0; i < BODIES; i++) {
        x[i] = initial[i][0], y[i] = initial[i][1], z[i] = initial[i][2];
        /* The table gives velocities per day; multiplying by days per year gives them per year. */
        vx[i] = initial[i][3] * daysPerYear, vy[i] = initial[i][4] * daysPerYear, vz[i] = initial[i][5] * daysPerYear;
        mass[i] = initial[i][6] * solarMass;
    }
    float px = 0, py = 0, pz = 0;
    for (int i = 0; i < BODIES; i++) px = px + vx[i] * mass[i], py = py + vy[i] * mass[i], pz = pz + vz[i] * mass[i];
    /* The sun's velocity cancels the total momentum: its own table velocity is zero, so px holds
       only the planets' momentum. */
    vx[0] = -px / solarMass, vy[0] = -py / solarMass, vz[0] = -pz / solarMass;
    for (int32_t s = 1; s <= steps; s++) advance(0.01f);
    /* The energy is scaled by 1e9 and rounded by lrintf to an integer checksum; e.g. an energy of
       -0.5 would give -500000000. */
    report(start, lrintf(energy() * 1000000000.0f));
    return 0;
}
