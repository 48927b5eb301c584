// The glint program. The game's scenes are not wired in yet: for now it reports what it is.
#include <cstdio>

int main() {
    std::puts("glint: the scene runtime is built; the playable game is not wired in yet.");
    return 0;
}
