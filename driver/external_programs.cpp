/*
 * Runs other programs beneath a borderless window that covers the whole screen, and puts the
 * surroundings back afterwards. run_utility and run_shell both open that window first and then go
 * through run, which executes the program, returns to the old directory, redraws the windows and
 * compares the driver file's check sum with the one taken before. A changed sum ends the driver by
 * an exception. The message for that is written in the window the caller opened, so run needs one
 * to be open.
 */
#include "driver/external_programs.h"

#include <array>

#include "archive/utilities.h"
#include "support/text.h"

namespace qta::driver {
namespace {

// Indexed by the Utility value less one, so value 1 gives FORMAT.COM and the order must follow
// that enumeration. KVX.EXE has to stay last, because file_of takes it with back().
constexpr std::array<std::string_view, 6> utility_files = {"FORMAT.COM",  "QVBACK.EXE", "QVREST.EXE",
                                                           "REBUILD.EXE", "QVMOVE.EXE", "KVX.EXE"};
// Checked before command_tail may put a blank in front, so 126 characters become at most 127.
constexpr std::size_t longest_text = 126;
constexpr int bottom_row = screen_rows - 1;

// A text that mentions KVX.EXE wins over the utility asked for. A value of 0 wraps round to a huge
// slot when 1 is taken off, so the one range check catches it too.
std::optional<std::string_view> file_of(Utility utility, std::string_view text) {
  if (contains(text, utility_files.back())) return utility_files.back();
  const std::size_t slot = static_cast<std::size_t>(utility) - 1;
  if (slot >= utility_files.size()) return std::nullopt;
  return utility_files[slot];
}

WindowSpec whole_screen() { return {.border = Border::none, .cursor = true}; }

std::string command_tail(std::string_view text) {
  const bool separated = text.empty() || static_cast<unsigned char>(text[0]) <= ' ';
  return (separated ? "" : " ") + std::string(text);
}

Environment with_exit_reminder(Environment environment) {
  if (environment.get("PROMPT")) {
    environment.set("PROMPT", "Type 'EXIT' to return to Quernvale Tallyvane III.\r\n$p$g");
  }
  return environment;
}

// Comes back to the drive and directory that are current now.
class DirectoryScope {
 public:
  explicit DirectoryScope(FileSystem& files)
      : files_(files), drive_(files.current_drive()), directory_(files.current_directory(drive_)) {}
  // Failures are ignored, since a destructor has no way to report them. If the directory could not
  // be read at the start, only the drive is restored.
  ~DirectoryScope() {
    static_cast<void>(files_.select_drive(drive_));
    if (directory_) static_cast<void>(files_.change_directory(*directory_));
  }
  DirectoryScope(const DirectoryScope&) = delete;
  DirectoryScope& operator=(const DirectoryScope&) = delete;

 private:
  FileSystem& files_;
  // Must stay declared before directory_, whose initializer reads it.
  char drive_;
  DosResult<std::string> directory_;
};

}  // namespace

int ExternalPrograms::run_utility(Utility utility, std::string_view text) {
  if (text.size() > longest_text) return utility_result::tail_too_long;
  const auto file_name = file_of(utility, text);
  const auto program = file_name ? station_.programs().search(*file_name) : std::nullopt;
  if (!program) return utility_result::not_found;
  const ScopedWindow window(screen_.windows(), whole_screen());
  if (!window) return window_error::cannot_open;
  // Not for the shell: a restore started from there asks for the password.
  Environment environment = station_.environment;
  environment.set(archive::parent_program_variable, driver_file_);
  return run(*program, text, std::move(environment));
}

void ExternalPrograms::run_shell() {
  WindowStack& windows = screen_.windows();
  const ScopedWindow window(windows, whole_screen());
  if (!window) {
    // Without a window there is nowhere to write a message, so the bell alone tells the user.
    for (int rings = 0; rings < 3; ++rings) windows.bell();
    return;
  }
  if (run(station_.programs().shell(), "", station_.environment) >= 0) return;
  window->says(bottom_row - 1, 0, "COMMAND.COM could not be loaded.");
  window->says(bottom_row, 0, "Press ENTER key to return to Quernvale Tallyvane III:");
  windows.bell();
  wait_for_enter();
}

int ExternalPrograms::run(const std::string& program, std::string_view text, Environment environment) {
  const auto check_sum = driver_check_sum();
  environment = with_exit_reminder(std::move(environment));
  const DosResult<int> ending = [&] {
    // The scope ends with the lambda, so the old drive and directory are back before the driver
    // file is read again for the second check sum.
    const DirectoryScope directory(station_.files());
    return station_.programs().exec(program, command_tail(text), &environment);
  }();
  screen_.windows().redraw();
  // Two failed reads compare equal and count as unchanged; a read that fails on one side only
  // counts as a change.
  if (driver_check_sum() != check_sum) end_driver();
  // The sign tells the two apart: a failed start becomes a negative error number, which run_shell
  // relies on.
  return ending ? *ending : -error_number(ending.error());
}

// Adds the file up as 16-bit words, low byte first, dropping any carry. The bytes 01 02 03 give
// 0x0001 + 0x0200 + 0x0003 = 0x0204.
std::optional<std::uint16_t> ExternalPrograms::driver_check_sum() {
  const auto content = read_file(station_.files(), driver_file_);
  if (!content) return std::nullopt;
  std::uint16_t sum = 0;
  bool high_byte = false;
  for (unsigned char byte : std::string_view(*content)) {
    sum += high_byte ? byte << 8 : byte;
    high_byte = !high_byte;
  }
  return sum;
}

// The message stands in the window that covers the screen, and goes with it.
void ExternalPrograms::end_driver() {
  screen_.windows().current()->says(bottom_row, 0,
                                    "Cannot reload R7.RTM overlay.  Press ENTER key to return to DOS:");
  wait_for_enter();
  throw DriverEnd{};
}

void ExternalPrograms::wait_for_enter() {
  while (screen_.wait_key() != key::enter) continue;
}

}  // namespace qta::driver
