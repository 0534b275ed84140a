#include "platform/terminal/painter.h"

#include <sys/ioctl.h>

#include <csignal>

#include "platform/terminal/descriptor_io.h"
#include "platform/terminal/signals.h"

namespace qta {
namespace {

constexpr std::chrono::milliseconds frame_time{33};

std::string enlarge_request(int rows, int columns) {
  return "\033[0m\033[H\033[2J\033[?25l"
         "Please enlarge this window.\r\n"
         "It has " +
         std::to_string(columns) + " columns and " + std::to_string(rows) +
         " rows;\r\n"
         "80 columns and 25 rows are needed.\r\n"
         "(Ctrl-C ends the program.)";
}

}  // namespace

Painter::Painter(int output, SharedScreen& screen, Renderer renderer)
    : output_(output), screen_(screen), renderer_(renderer) {
  // The thread inherits a full mask, so that signals go to the thread that waits for keys.
  sigset_t all;
  sigset_t usual;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &usual);
  thread_ = std::thread([this] { run(); });
  pthread_sigmask(SIG_SETMASK, &usual, nullptr);
}

Painter::~Painter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_one();
  thread_.join();
  if (screen_.take_bell()) write_all(output_, "\a");
}

void Painter::paint_and_rest() {
  const std::lock_guard lock(mutex_);
  resting_ = true;
  paint();
}

void Painter::resume() {
  const std::lock_guard lock(mutex_);
  resting_ = false;
  changed_.notify_one();
}

bool Painter::screen_fits() {
  const std::lock_guard lock(mutex_);
  return size_.holds_screen();
}

void Painter::run() {
  std::unique_lock lock(mutex_);
  while (!ending_) {
    // A frame time is counted afresh from each key, so that a quick answer is never shown half drawn.
    if (resting_) {
      changed_.wait(lock);
    } else if (changed_.wait_for(lock, frame_time) == std::cv_status::timeout && !resting_) {
      paint();
    }
  }
}

void Painter::paint() {
  const WindowSize size = window_size();
  const int disturbances = signal_counts().disturbances;
  const bool disturbed = size != size_ || disturbances != disturbances_;
  size_ = size;
  disturbances_ = disturbances;

  std::string output;
  if (disturbed) renderer_.forget();
  if (size.holds_screen()) {
    renderer_.render(screen_.image(), screen_.cursor(), output);
  } else if (disturbed) {
    output = enlarge_request(size.rows, size.columns);
  }
  if (screen_.take_bell()) output += '\a';
  if (!terminal_rescued()) write_all(output_, output);
}

// A serial line does not know its size, and is trusted.
Painter::WindowSize Painter::window_size() const {
  winsize size{};
  if (ioctl(output_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) {
    return {screen_rows, screen_columns};
  }
  return {size.ws_row, size.ws_col};
}

}  // namespace qta
