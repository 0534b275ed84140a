/*
 * Runs a full-screen console on a terminal that can be lent out and taken back. Drawing goes into
 * the memory copy and into screen_, from which the painter draws; take_over() then sees to it that
 * raw mode and the painter are in place. A wait for a key alternates painting with sleeping until
 * there is a key, a hang-up or the end of input. After release_terminal() the next drawing, wait
 * or look for a key enters the screen again.
 */
#include "platform/terminal/terminal_console.h"

#include <termios.h>
#include <unistd.h>

#include <exception>
#include <utility>

#include "platform/endings.h"
#include "platform/memory_console.h"
#include "platform/terminal/descriptor_io.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/painter.h"

namespace qta {
namespace {

[[noreturn]] void refuse_without_terminal() {
  throw StationExit{1, "This program needs a terminal on its standard input and output.\n"};
}

class TerminalConsole final : public MemoryConsole {
 public:
  TerminalConsole(int input, int output, bool monochrome)
      : MemoryConsole(monochrome), input_(input), output_(output), keyboard_(input, dialect_) {}

  void put(int row, int column, std::span<const Cell> cells) override {
    const ColumnRange columns = place(row, column, cells);
    if (columns.first < columns.end) {
      // Skips the cells to the left of the range: a run put at column -2 whose range starts at 0
      // begins with its third cell.
      screen_.store(row, columns.first, columns.end, cells.data() + (columns.first - column));
    }
    take_over();
  }

  void set_cursor(Cursor cursor) override {
    MemoryConsole::set_cursor(cursor);
    screen_.store(cursor);
    take_over();
  }

  void bell() override {
    screen_.ring();
    take_over();
  }

  Key wait_key() override {
    take_over();
    // After a refusal drawing goes on in memory alone, but a wait cannot, since painter_ and
    // raw_mode_ are empty.
    if (refused_) refuse_without_terminal();
    std::optional<Key> key;
    while (!key && !hung_up()) key = wait_for_key_or_signal();
    painter_->resume();
    if (!key) throw HangUp{};
    return *key;
  }

  bool key_waiting() override {
    take_over();
    if (refused_ || hung_up()) return false;
    // The polled key is kept until wait_for_key_or_signal() hands it out, so looking does not lose
    // it.
    if (!peeked_) peeked_ = keyboard_.poll();
    return peeked_.has_value();
  }

  void discard_keys() override {
    while (key_waiting()) peeked_.reset();
  }

  LockKeys lock_keys() override { return keyboard_.lock_keys(); }

  void release_terminal() override {
    // The painter goes first, since the end of raw mode writes the leave sequence and nothing may
    // be drawn after that.
    painter_.reset();
    raw_mode_.reset();
  }

 private:
  void take_over() {
    if (!painter_ && !refused_) enter_screen();
  }

  void enter_screen() {
    if (!watch_ && !get_acquainted()) return;
    // A child process that had the terminal may have left it in another mode than the usual one.
    termios before{};
    // Read before RawMode changes it, because the keyboard is told which mode was in force until
    // now.
    const bool known = tcgetattr(input_, &before) == 0;
    raw_mode_.emplace(input_, output_, normal_mode_, leave_screen_sequence(dialect_));
    if (known) keyboard_.taken_over_from(before);
    write_all(output_, enter_screen_sequence(dialect_));
    // A new Renderer knows nothing of what the terminal shows, so its first rendering clears it
    // and draws every cell.
    painter_.emplace(output_, screen_, Renderer(dialect_, monochrome()));
  }

  // The mode is noted only once, since a child process may leave the terminal in any state.
  bool get_acquainted() {
    if (isatty(output_) && tcgetattr(input_, &normal_mode_) == 0) {
      watch_.emplace();
      return true;
    }
    // Destructors draw while the program unwinds, so no later drawing throws.
    refused_ = true;
    if (std::uncaught_exceptions() == 0) refuse_without_terminal();
    return false;
  }

  bool hung_up() const { return abandoned_ || keyboard_.ended() || signal_counts().end_requests > 0; }

  std::optional<Key> wait_for_key_or_signal() {
    // Taken before painting, so that a signal that comes meanwhile differs from these counts and
    // cuts the sleep short.
    const SignalCounts seen = signal_counts();
    if (seen.end_requests > 0) return std::nullopt;
    // While the process was stopped somebody else may have changed the mode, so it is set again
    // whenever the count has moved.
    if (std::exchange(disturbances_, seen.disturbances) != seen.disturbances) raw_mode_->apply();
    painter_->paint_and_rest();
    const std::optional<Key> key = peeked_ ? std::exchange(peeked_, std::nullopt) : keyboard_.wait(seen);
    if (painter_->screen_fits()) return key;
    // Nobody keeps books blind: until the window is enlarged the only key is the way out.
    abandoned_ = key == key::ctrl_c;
    return std::nullopt;
  }

  int input_;
  int output_;
  TerminalDialect dialect_ = host_dialect();
  Keyboard keyboard_;
  std::optional<Key> peeked_;
  SharedScreen screen_;
  termios normal_mode_{};
  int disturbances_ = 0;
  bool refused_ = false;
  bool abandoned_ = false;

  std::optional<SignalWatch> watch_;  // from the first take-over on, also while the terminal is lent
  // Members are destroyed from the last to the first: the painter ends before raw mode does, and
  // while screen_ still exists.
  std::optional<RawMode> raw_mode_;
  std::optional<Painter> painter_;
};

}  // namespace

std::unique_ptr<Console> make_terminal_console(bool monochrome) {
  return make_terminal_console(STDIN_FILENO, STDOUT_FILENO, monochrome);
}

std::unique_ptr<Console> make_terminal_console(int input, int output, bool monochrome) {
  return std::make_unique<TerminalConsole>(input, output, monochrome);
}

}  // namespace qta
