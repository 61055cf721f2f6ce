// Prints the first byte of every sprite the build made from art/.
#include <cstdio>

#include "sprites.h"

int main() {
    for (unsigned i = 0; i < sprites_count; ++i) std::printf("%u: 0x%02X\n", i, sprites_all[i][2]);
    return 0;
}
