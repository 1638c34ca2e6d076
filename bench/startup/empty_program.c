/* The reference for start-up: a C program that does nothing, built like the runtime (32-bit, dynamic C library). */
int main(void) { return 0; }
