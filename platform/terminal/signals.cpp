#include "platform/terminal/signals.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <exception>

#include "platform/host/sole_use.h"
#include "platform/terminal/descriptor_io.h"

namespace qta {
namespace {

constexpr std::array counted_signals = {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGWINCH, SIGCONT};
constexpr std::array fault_signals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// These end the process only as long as nobody has found a use for them.
constexpr std::array stray_signals = {SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ, SIGTRAP, SIGSYS};

using SignalAction = struct sigaction;

// What a signal handler needs to put the terminal right.
struct Rescue {
  std::atomic<bool> due = false;
  pid_t owner = 0;
  int input = 0;
  int output = 0;
  termios normal{};
  std::array<char, 128> parting{};
  std::size_t parting_length = 0;
};

struct ProcessState {
  std::atomic<int> end_requests = 0;
  std::atomic<int> interrupts = 0;
  std::atomic<int> disturbances = 0;
  int watches = 0;
  std::array<std::optional<SignalAction>, NSIG> displaced{};
  std::terminate_handler displaced_terminate = nullptr;
  std::array<char, std::size_t{64} * 1024> crash_stack{};
  Rescue rescue;
};

constinit ProcessState process;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)

void rescue_terminal() {
  Rescue& rescue = process.rescue;
  // A forked child leaves its parent's terminal alone.
  if (rescue.owner != getpid() || !rescue.due.exchange(false)) return;
  write_all(rescue.output, {rescue.parting.data(), rescue.parting_length});
  tcsetattr(rescue.input, TCSANOW, &rescue.normal);
}

void count_signal(int number, siginfo_t*, void*) {
  if (number == SIGHUP || number == SIGTERM) {
    ++process.end_requests;
  } else if (number == SIGINT || number == SIGQUIT) {
    ++process.interrupts;
  } else {
    ++process.disturbances;
  }
}

void rescue_and_die(int number, siginfo_t* details, void*) {
  rescue_terminal();
  sigaction(number, &*process.displaced[number], nullptr);
  // A bad access happens again on return, which shows a debugger or sanitizer the true place.
  const bool recurs = (number == SIGSEGV || number == SIGBUS) && details->si_code > 0;
  if (!recurs) raise(number);
}

// The report of an uncaught exception comes before the abort and must land on the normal screen.
void rescue_and_terminate() {
  rescue_terminal();
  process.displaced_terminate();
}

void handle(int number, void (*handler)(int, siginfo_t*, void*)) {
  SignalAction action{};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_ONSTACK;
  sigaction(number, &action, &process.displaced[number].emplace());
}

bool has_default_action(int number) {
  SignalAction action{};
  return sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

// A handler needs a stack of its own when the crash is an overflow of the usual one.
void provide_crash_stack() {
  stack_t stack{};
  if (sigaltstack(nullptr, &stack) != 0 || !(stack.ss_flags & SS_DISABLE)) return;
  stack = {.ss_sp = process.crash_stack.data(), .ss_flags = 0, .ss_size = process.crash_stack.size()};
  sigaltstack(&stack, nullptr);
}

}  // namespace

SignalCounts signal_counts() { return {process.end_requests, process.interrupts, process.disturbances}; }

SignalWatch::SignalWatch() {
  if (process.watches++ > 0) return;
  [[maybe_unused]] static const int once = std::atexit(rescue_terminal);
  provide_crash_stack();
  for (int number : counted_signals) handle(number, count_signal);
  for (int number : fault_signals) handle(number, rescue_and_die);
  for (int number : stray_signals) {
    if (has_default_action(number)) handle(number, rescue_and_die);
  }
  process.displaced_terminate = std::set_terminate(rescue_and_terminate);
}

SignalWatch::~SignalWatch() {
  if (--process.watches > 0) return;
  std::set_terminate(process.displaced_terminate);
  for (int number = 1; number < NSIG; ++number) {
    if (process.displaced[number]) sigaction(number, &*process.displaced[number], nullptr);
    process.displaced[number].reset();
  }
  process.end_requests = process.interrupts = process.disturbances = 0;
}

// The signals are held back between the look at the counts and the sleep, so that none slips through.
WaitEnd wait_for_input(int descriptor, std::optional<int> milliseconds, SignalCounts seen) {
  if (milliseconds != 0) host::give_up_sole_use();
  sigset_t counted;
  sigset_t usual;
  sigemptyset(&counted);
  for (int number : counted_signals) sigaddset(&counted, number);
  pthread_sigmask(SIG_BLOCK, &counted, &usual);

  const timespec limit{milliseconds.value_or(0) / 1000, milliseconds.value_or(0) % 1000 * 1'000'000L};
  pollfd input{descriptor, POLLIN, 0};
  int ready = -1;
  while (ready < 0 && signal_counts() == seen)
    ready = ppoll(&input, 1, milliseconds ? &limit : nullptr, &usual);

  pthread_sigmask(SIG_SETMASK, &usual, nullptr);
  if (ready < 0) return WaitEnd::signalled;
  return ready > 0 ? WaitEnd::readable : WaitEnd::timed_out;
}

RawMode::RawMode(int input, int output, const termios& normal, std::string_view parting)
    : input_(input), raw_(normal) {
  Rescue& rescue = process.rescue;
  rescue.owner = getpid();
  rescue.input = input;
  rescue.output = output;
  rescue.normal = normal;
  rescue.parting_length = parting.copy(rescue.parting.data(), rescue.parting.size());
  rescue.due = true;

  raw_.c_iflag &= ~(BRKINT | ICRNL | IGNCR | INLCR | ISTRIP | IXON);
  raw_.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  apply();
}

RawMode::~RawMode() { rescue_terminal(); }

void RawMode::apply() const { tcsetattr(input_, TCSANOW, &raw_); }

bool terminal_rescued() { return !process.rescue.due; }

}  // namespace qta

#ifdef __SANITIZE_ADDRESS__
// The sanitizers end the process without a signal. They call these before they write their report.
extern "C" __attribute__((visibility("default"))) void __asan_on_error() { qta::rescue_terminal(); }
extern "C" __attribute__((visibility("default"))) void __ubsan_on_report() { qta::rescue_terminal(); }
#endif
