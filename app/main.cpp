// durlo: the game in a window, or headless with a key script.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("durlo %s\n", DURLO_VERSION);
      return 0;
    }
  }
  std::fprintf(stderr, "durlo: the game is not assembled yet; only --version works\n");
  return 1;
}
