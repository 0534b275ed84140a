#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/station.h"
#include "screen/form_variable.h"
#include "screen/results.h"
#include "screen/window_stack.h"

namespace qta {

// What the screens need from the driver. Any may be left empty.
struct ScreenHooks {
  // Makes the colour set named by QTXID current. Runs each time the base window is about to open.
  std::function<void()> use_station_colours;
  // Alt-F6 where a form, field or list has it among its keys.
  std::function<void()> run_shell;
  // Whether the monochrome table is in use.
  std::function<bool()> monochrome;
};

// The screen services of one station: mark-up windows, lists, forms, messages and help. It outlives
// the programs, and so do the windows that they leave open.
class Screen {
 public:
  Screen(Station& station, const ColourTable& colours, ScreenHooks hooks = {});
  ~Screen();

  // dsv_markup: one of the nine operations below by its number; any other answers 0.
  // Only operation 10 changes the text, and only operation 0 takes items.
  int markup(int operation, std::string& text, const std::vector<std::string>& items = {});

  // Unless said otherwise these answer 0 or a window_error; the first two an item or a list_result.
  int open_list(std::string_view definition, const std::vector<std::string>& items);  // 0
  int choose_again(std::string_view text);       // 1: "03Y00"; a whole list definition will do
  int close_list(std::string_view text);         // 3: "03", or the definition
  int open_window(std::string_view definition);  // 4
  int write_text(std::string_view text);         // 5
  int close_window(std::string_view text);       // 6: "08", or the definition
  int read_key();                                // 7: Esc is list_result::escape
  int open_help(std::string_view name);          // 8: -1 no text file, -2 no index, -3 index not closed
  int check_path(std::string& path);             // 10: a path_check

  bool window_is_open(int number) const;
  // Closes the mark-up windows and lists but one, and forgets what was asked for the next form, so that
  // nothing of a program, least of all a reference to a variable, outlives it.
  void tidy_up(int kept_window = 0);

  // dsv_form: the variable of a field with decimals counts units of its last place.
  FormResult form(std::string_view text, const FormVariables& variables = {});
  // dsv_formkeys. With both a field and a key in `place`, input resumes in the form on the screen.
  // `check_count` false stands for a negative count: spare variables are then passed over.
  FormResult formkeys(FormPlace& place, std::string_view text, const FormVariables& variables = {},
                      bool check_count = true);
  // dsv_formvars: these go in front of the variables of the next formkeys call.
  void formvars(const FormVariables& variables);
  void formclose();
  void lookupkey();
  void menukey();
  void startfield(int field);
  // dsv_fkeylabels: 0, or the number of the first item that names no key.
  int fkeylabels(std::string_view labels);

  // dsv_message: 0 or a window_error. Without a file name `code` is the text. The window stays open.
  int message(std::string_view definition, std::string_view file_name, std::string_view code);
  // How many rows of its window the last message took.
  int message_rows() const;
  // dsv_syserror, in window 10: the key that ended it, 0 where it does not wait, or 151.
  int syserror(int error_number, int kind);

  // After colour group 1 has changed: an open base window is opened afresh in the new colours.
  void reopen_base_window();

  // For the driver's own windows. Around a child program: a ScopedWindow without a border, and
  // windows().redraw() once the child has ended.
  WindowStack& windows();
  // The next key as typed, after turning updates on and drawing the status indicators.
  Key wait_key();

 private:
  struct Pieces;
  std::unique_ptr<Pieces> pieces_;
};

}  // namespace qta
