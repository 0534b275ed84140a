#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>

#include "platform/endings.h"
#include "platform/host_station.h"
#include "platform/program_entry.h"

namespace qta {
namespace {

void prepare_process() {
  // A standard stream that is closed would give its number to a data file, and messages would land there.
  for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (::fcntl(stream, F_GETFD) == -1) ::open("/dev/null", O_RDWR);
  // A limit on the size of files is a full disk, not the end of the station.
  std::signal(SIGXFSZ, SIG_IGN);
  // Children's exit codes are lost if whoever started us left this signal ignored.
  std::signal(SIGCHLD, SIG_DFL);
  // A restore holds a file open for each file that it puts in place, so it takes every handle it may.
  if (rlimit handles{}; ::getrlimit(RLIMIT_NOFILE, &handles) == 0 && handles.rlim_cur < handles.rlim_max) {
    handles.rlim_cur = handles.rlim_max;
    static_cast<void>(::setrlimit(RLIMIT_NOFILE, &handles));
  }
}

int report(const std::string& message, int exit_code) {
  std::fwrite(message.data(), 1, message.size(), stderr);
  return exit_code;
}

}  // namespace

int run_executable(int argc, char** argv, ProgramBody body, int failure_code) {
  prepare_process();
  bool set_up = false;
  // The station goes, and the terminal is restored, before a handler writes its message.
  try {
    const std::unique_ptr<Station> station = open_host_station(find_station_place());
    set_up = true;
    return body(*station, argc > 1 ? Arguments(argv + 1, argv + argc) : Arguments());
  } catch (const ProgramExit& ending) {
    return ending.code;
  } catch (const StationExit& ending) {
    return report(ending.message, set_up ? ending.code : failure_code);
  } catch (const HangUp&) {
    return HangUp::exit_code;
  } catch (const std::exception& error) {
    return report(std::string("Internal error: ") + error.what() + '\n', failure_code);
  }
}

}  // namespace qta
