/*
 * Implements the part of the services that needs little more than the driver's own state:
 * installing and removing them around a program, the next command list, the value buffer, memory
 * copies, marks and dates. Drawing goes through uncovered_screen, which first takes a printed page
 * off the screen. An unwind travels as a private exception from dsv_unwind to the nearest running
 * dsv_mark.
 */
#include "driver/driver.h"

#include "driver/value_buffer.h"

namespace qta {
namespace {

constexpr std::size_t longest_command_list = 410;
constexpr int paragraphs_per_kilobyte = 64;
constexpr int unwound = -1;

// Its presence leaves printing to the station's own spooler.
constexpr std::string_view pass_through_file = "PRINT.RTM";

// Not a std::exception, so that error traps on the way let it pass.
struct Unwind {};

std::string full_path_of(FileSystem& files, std::string_view name) {
  const auto path = files.full_path(name);
  return path ? *path : std::string(name);
}

// Counts one more for a scope.
class Counted {
 public:
  explicit Counted(int& count) : count_(++count) {}
  ~Counted() { --count_; }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  int& count_;
};

}  // namespace

Driver::Driver(Station& station, std::string_view own_file)
    : station_(station),
      value_buffer_(driver::value_buffer_at_start(station.machine.free_paragraphs / paragraphs_per_kilobyte)),
      colours_(station),
      screen_(station, colours_.window_colours(), screen_hooks()),
      printer_(station, screen_),
      external_programs_(station, screen_, full_path_of(station.files(), own_file)) {}

// The hooks hold `this`, and run_shell uses a member that is built after the screen, so none of
// them may be called before the constructor is done, and the Driver must stay at its address.
ScreenHooks Driver::screen_hooks() {
  return {.use_station_colours = [this] { colours_.use(station_.environment.get("QTXID").value_or("")); },
          .run_shell = [this] { external_programs_.run_shell(); },
          .monochrome = [this] { return colours_.monochrome(); }};
}

void Driver::begin_program() {
  if (station_.files().open(pass_through_file, {})) printer_.pass_through();
  // The former pointers are kept so that a driver started by a program of another driver gives the
  // outer one its services back.
  previous_services_ = std::exchange(station_.vectors.driver, this);
  previous_anchor_ = std::exchange(station_.vectors.driver_anchor, this);
}

void Driver::end_program() {
  station_.vectors.driver = previous_services_;
  station_.vectors.driver_anchor = previous_anchor_;
  printer_.end_program();
  close_program_windows();
}

void Driver::close_program_windows() {
  uncovered_screen().tidy_up(title_window);
  // Drops an unfinished colour edit. With none open this answers bad_group, which does not matter
  // here.
  colours_.finish_group(false);
}

Screen& Driver::uncovered_screen() {
  printer_.give_screen_back();
  return screen_;
}

CriticalErrorPrompt Driver::disk_prompt() { return {station_, Cell{}.attribute}; }

int Driver::dsv_setnext(std::string_view command_list) {
  // The length is checked before the text is cut at its first NUL, so 411 characters are refused
  // even if a NUL comes early. An empty list is accepted and still counts as named.
  if (command_list.size() > longest_command_list) return value_result::too_long;
  next_command_ = command_list.substr(0, command_list.find('\0'));
  return service_ok;
}

int Driver::dsv_putvalue(std::string_view value) { return driver::put_value(value_buffer_, value); }

int Driver::dsv_getvalue(std::span<char> value) { return driver::get_value(value_buffer_, value); }

void Driver::dsv_strtomem(std::string_view text, std::span<char> variable) {
  // Copies as much as the shorter side holds: three characters into five bytes leave the last two
  // unchanged.
  text.copy(variable.data(), variable.size());
}

void Driver::dsv_memtostr(std::string_view variable, std::span<char> text) {
  variable.copy(text.data(), text.size());
}

int Driver::dsv_mark(const std::function<void()>& work) {
  // Lowered again on each way out, including an exception that is not an Unwind and passes
  // through.
  const Counted mark(open_marks_);
  try {
    work();
  } catch (const Unwind&) {
    return unwound;
  }
  return service_ok;
}

void Driver::dsv_unwind() {
  // With no mark open nothing would catch the exception, so the call does nothing. With two open,
  // the inner one returns and the outer work goes on.
  if (open_marks_ > 0) throw Unwind{};
}

DayNumber Driver::dsv_datecvt(std::string_view text) { return day_number(text, station_.machine.date_order); }

std::string Driver::dsv_datecvt(DayNumber day) { return date_text(day, station_.machine.date_order); }

DayNumber Driver::dsv_today() { return day_number(station_.clock().now()); }

void Driver::dsv_twodigits(int number, std::span<char> text) {
  // Writes both digits or nothing: a number outside 0 to 99, or a field that is not two characters
  // long, leaves the text as it was.
  if (number >= 0 && number <= 99 && text.size() == 2) two_digits(number).copy(text.data(), text.size());
}

}  // namespace qta
