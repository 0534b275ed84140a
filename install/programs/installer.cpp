/*
 * Runs the installation from the command line: it creates the home, refreshes the messages and,
 * given a fifth argument, the programs. It returns 0 on success, 1 after a failure and 2 for a
 * wrong argument count.
 */
#include <cstdio>
#include <exception>
#include <string>

#include "install/home.h"
#include "platform/endings.h"
#include "support/text.h"

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fputs("usage: installer HOME SOURCE_DIRECTORY YEAR [BUILT_PROGRAMS]\n", stderr);
    return 2;
  }
  // Taken before anything is written, because fail needs the earlier state to undo the work and to
  // choose its last message.
  const qta::install::HomeBefore before = qta::install::look_at_home(argv[1]);
  const auto fail = [&](const std::string& why) {
    // Asked before take_back, since removing files could free the space that ran out.
    const bool full = qta::install::disk_is_full(argv[1]);
    qta::install::take_back(argv[1], before);
    std::fprintf(stderr, "The installation failed: %s\n", why.c_str());
    if (full && why.find(" is full.") == std::string::npos)
      std::fprintf(stderr, "The disk that holds %s is full.\n", argv[1]);
    if (!before.had_station_file && !before.had_drive_c) {
      std::fprintf(stderr, "What it had written of %s was removed again.\n", argv[1]);
    } else {
      std::fputs(
          "The programs that were replaced before the failure are the new ones; the data is untouched.\n",
          stderr);
    }
    return 1;
  };
  try {
    // Keeps two digits of the year, so 1994 becomes 94.
    qta::install::create_home(argv[1], argv[2], qta::leading_number(argv[3]) % 100);
    qta::install::refresh_messages(argv[1], argv[2]);
    if (argc == 5) qta::install::refresh_programs(argv[1], argv[4]);
    return 0;
  } catch (const std::exception& error) {
    return fail(error.what());
  } catch (const qta::StationExit& exit) {
    return fail(exit.message);
  }
}
