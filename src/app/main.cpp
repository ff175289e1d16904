#include <cstdio>

// The game's entry point. The window and the headless driver are wired in here.
int main(int, char**) {
    std::puts("Guildhall");
    return 0;
}
