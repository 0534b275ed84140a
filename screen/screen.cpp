/*
 * Gathers the screen services of a station behind numbered operations and plain calls. Window and
 * list requests run inside a wrapper that turns exceptions into result numbers, while forms answer
 * with a FormResult. Between calls the shared state keeps the open windows, the settings meant for
 * the next form and the variables that go in front of its own. Those settings and variables are
 * used up by one form, so they must be given again before another.
 */
#include "screen/screen.h"

#include <algorithm>
#include <utility>

#include "screen/form.h"
#include "screen/message_file.h"
#include "screen/path_check.h"
#include "screen/system_error.h"
#include "screen/text_layout.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int system_error_window = 10;

}  // namespace

struct Screen::Pieces {
  Pieces(Station& station, const ColourTable& colours, ScreenHooks hooks)
      : files(station.files()), desk(station, colours, std::move(hooks)), windows(desk), messages(files) {}

  // Runs a window operation and turns its faults into its answer.
  template <class Action>
  int operate(Action action) {
    // A window fault is only answered, for the program to handle; a mark-up fault is also shown to
    // the user before its number is returned.
    try {
      action();
      return 0;
    } catch (const WindowError& error) {
      return error.code;
    } catch (const MarkupError& error) {
      report_form_error(desk, error.number);
      return error.number;
    }
  }

  // A form error's number could be taken for an item's, so a faulty list answers that nothing was chosen.
  template <class Action>
  int operate_list(Action action) {
    // A throwing action never assigns `choice`. With error 5 the answer is therefore 0, while
    // window error 151 passes is_window_error and is returned itself.
    int choice = list_result::not_chosen;
    const int fault = operate([&] { choice = action(); });
    return is_window_error(fault) ? fault : choice;
  }

  FormResult form(std::string_view text, const FormVariables& variables, FormPlace* place, bool check_count) {
    try {
      // The exchange empties `settings` before the form runs, so a form that fails uses them up
      // too and nothing carries over to the next one.
      return {run_form(desk, windows, {text, variables, std::exchange(settings, {}), place, check_count})};
    } catch (const MarkupError& error) {
      report_form_error(desk, error.number);
      return {error.number, true};
    }
  }

  // Members are built in this order and destroyed in reverse: `windows` is constructed from
  // `desk`, so `desk` has to stay in front of it.
  FileSystem& files;
  Desk desk;
  MarkupWindows windows;
  MessageFile messages;
  FormSettings settings;
  FormVariables leading_variables;
  int message_rows = 0;
};

Screen::Screen(Station& station, const ColourTable& colours, ScreenHooks hooks)
    : pieces_(std::make_unique<Pieces>(station, colours, std::move(hooks))) {}

Screen::~Screen() = default;

int Screen::markup(int operation, std::string& text, const std::vector<std::string>& items) {
  // The number comes from the program unchecked. Operation 9 and unknown numbers reach the default
  // and answer 0 without touching the screen.
  switch (static_cast<MarkupOperation>(operation)) {
    case MarkupOperation::open_list: return open_list(text, items);
    case MarkupOperation::choose_again: return choose_again(text);
    case MarkupOperation::close_list: return close_list(text);
    case MarkupOperation::open_window: return open_window(text);
    case MarkupOperation::write_text: return write_text(text);
    case MarkupOperation::close_window: return close_window(text);
    case MarkupOperation::read_key: return read_key();
    case MarkupOperation::open_help: return open_help(text);
    case MarkupOperation::check_path: return check_path(text);
    default: return 0;
  }
}

int Screen::open_list(std::string_view definition, const std::vector<std::string>& items) {
  return pieces_->operate_list([&] { return pieces_->windows.open_list(definition, items); });
}

int Screen::choose_again(std::string_view text) {
  return pieces_->operate_list([&] { return pieces_->windows.choose_again(text); });
}

int Screen::close_list(std::string_view text) { return close_window(text); }

int Screen::open_window(std::string_view definition) {
  return pieces_->operate([&] { pieces_->windows.open(definition); });
}

int Screen::write_text(std::string_view text) {
  return pieces_->operate([&] { pieces_->windows.write(text); });
}

int Screen::close_window(std::string_view text) {
  return pieces_->operate([&] { pieces_->windows.close(plain_window_number(text)); });
}

int Screen::read_key() {
  const Key pressed = wait_key();
  // Esc is typed as 27, which could be mistaken for another answer, so it becomes 201; other keys
  // keep their own codes.
  return pressed == key::escape ? list_result::escape : pressed;
}

int Screen::open_help(std::string_view name) {
  const std::string given = trimmed(name);
  CodedTexts& help = pieces_->desk.help();
  // A name with a point is taken as it stands and serves as both text and index file. Otherwise
  // "HELP" leads to HELP.MSG and HELP.NDX.
  if (contains(given, ".")) return help.open(pieces_->files, given, given);
  return help.open(pieces_->files, given + ".MSG", given + ".NDX");
}

int Screen::check_path(std::string& path) { return check_directory_path(pieces_->files, path); }

bool Screen::window_is_open(int number) const { return pieces_->windows.find(number) != nullptr; }

void Screen::tidy_up(int kept_window) {
  // Window numbers start at 1, so the default `kept_window` of 0 spares none.
  for (int number = 1; number <= markup_window_count; ++number) {
    if (number != kept_window && window_is_open(number)) pieces_->windows.close(number);
  }
  pieces_->settings = {};
  pieces_->leading_variables.clear();
}

FormResult Screen::form(std::string_view text, const FormVariables& variables) {
  // Variables left over from formvars belong to formkeys alone; they are dropped here.
  pieces_->leading_variables.clear();
  return pieces_->form(text, variables, nullptr, true);
}

FormResult Screen::formkeys(FormPlace& place, std::string_view text, const FormVariables& variables,
                            bool check_count) {
  // Taking the leading variables out before the form runs means that they serve one call, whether
  // it succeeds or fails.
  FormVariables all = std::exchange(pieces_->leading_variables, {});
  all.insert(all.end(), variables.begin(), variables.end());
  return pieces_->form(text, all, &place, check_count);
}

void Screen::formvars(const FormVariables& variables) {
  pieces_->leading_variables.insert(pieces_->leading_variables.end(), variables.begin(), variables.end());
}

void Screen::formclose() { pieces_->desk.close_base_window(); }
void Screen::lookupkey() { pieces_->settings.lookup_key = true; }
void Screen::menukey() { pieces_->settings.menu_key = true; }
void Screen::startfield(int field) { pieces_->settings.start_field = field; }
int Screen::fkeylabels(std::string_view labels) { return pieces_->desk.key_labels().define(labels); }

int Screen::message(std::string_view definition, std::string_view file_name, std::string_view code) {
  // A text given by the program is shown whole: it may well name a file such as SYSCOMP.D@@.
  const std::string text = is_blank(file_name) ? std::string(code) : pieces_->messages.text(file_name, code);
  return pieces_->operate([&] {
    TextWindow& window = pieces_->windows.open(definition);
    // The lines are written from column 1, so one column of the inner width is already spent.
    const std::vector<std::string> lines = lay_out_message(text, window.inner_width() - 1);
    // Lines beyond the window's height are not written, and the stored count is what was really
    // shown. If the window cannot be opened, the count of the previous message remains.
    pieces_->message_rows = std::min(static_cast<int>(lines.size()), window.inner_height());
    // Updates stay off while the rows are written, so that the message appears in one go.
    windows().update_off();
    for (int row = 0; row < pieces_->message_rows; ++row) window.says(row, 1, lines[row]);
    windows().update_on();
  });
}

int Screen::message_rows() const { return pieces_->message_rows; }

int Screen::syserror(int error_number, int kind) {
  // Window 10 is not opened here: the program must have done so, or the answer is 151.
  TextWindow* window = pieces_->windows.find(system_error_window);
  if (window == nullptr) return form_error::window_not_open;
  return show_system_error(pieces_->desk, *window, error_number, kind);
}

void Screen::reopen_base_window() { pieces_->desk.reopen_base_window(); }
WindowStack& Screen::windows() { return pieces_->desk.windows(); }
Key Screen::wait_key() { return pieces_->desk.wait_key(); }

}  // namespace qta
