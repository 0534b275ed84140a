#include <cstdio>
#include <exception>

#include "install/home.h"
#include "platform/endings.h"
#include "support/text.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fputs("usage: installer HOME SOURCE_DIRECTORY YEAR [BUILT_PROGRAMS]\n", stderr);
    return 2;
  }
  try {
    qta::install::create_home(argv[1], argv[2], qta::leading_number(argv[3]) % 100);
    qta::install::refresh_messages(argv[1], argv[2]);
    if (argc == 5) qta::install::refresh_programs(argv[1], argv[4]);
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "The installation failed: %s\n", error.what());
  } catch (const qta::StationExit& exit) {
    std::fprintf(stderr, "The installation failed: %s\n", exit.message.c_str());
  }
  return 1;
}
