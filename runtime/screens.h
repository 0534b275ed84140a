#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"
#include "screen/form_variable.h"

// Texts, fields and forms, written in the driver's mark-up. A field with decimals holds the value itself.
// A text that the driver refuses throws RuntimeError.

namespace qta {

// How an input ended.
struct Input {
  Key key = 0;    // as typed
  int field = 0;  // where, from 1

  // Enter, Tab or Down. Every other key is an exit key.
  bool accepted() const;
  // Esc, Up or Shift-Tab.
  bool backwards() const;
  // F10 or Shift-F10.
  bool leaves() const { return key == key::f10 || key == key::shift_f10; }
};

struct Answer : Input {
  bool value = false;

  // An exit key is neither.
  bool yes() const { return accepted() && value; }
  bool no() const { return accepted() && !value; }
};

// Data made fit to stand in a display text or a title: what the mark-up reserves is replaced.
std::string plain(std::string_view text);
// "[M0512": the start of a command that moves to a row and column. The caller goes on and closes it.
std::string move_to(int row, int column);

// A display text that ends with "<>", or with a field list closed by '!' and the values to show in it.
// The values may be constants and temporaries. A number that is too long for its field shows as stars.
void rt_show_fields(Runtime& rt, std::string_view markup, FormVariables values);
template <class... Values>
void rt_show(Runtime& rt, std::string_view markup, Values... values) {
  rt_show_fields(rt, markup, {FormVariable(values)...});
}

// A form, from `first_field` on. It ends with Esc, with one of its function keys, or with any key that
// leaves a field whose key set has '!'. The variables take what was typed whatever the key.
Input rt_form(Runtime& rt, std::string_view markup, const FormVariables& variables, int first_field = 1);

// One field. A text must have the field's length; with `allowed`, an accepted text that holds any other
// character is refused with the bell and asked for again.
Input rt_inputfield(Runtime& rt, std::string_view markup, FormVariable text, std::string_view allowed = "");
Input rt_inputint(Runtime& rt, std::string_view markup, int& number);
Input rt_inputamount(Runtime& rt, std::string_view markup, double& amount);
Answer rt_inputyn(Runtime& rt, std::string_view markup, bool default_answer);
// A prompt such as "PRESS 'ENTER'<I001501>", whose field of one character only waits for a key.
Input wait_at(Runtime& rt, std::string_view markup);

// Mark-up operation 5: "08[127]0213<text>".
void rt_sayline(Runtime& rt, std::string_view markup);

// Sets the labels of the function keys that it names: "0 F10 - Menu|8 F8 - Undo".
void rt_fkeys(Runtime& rt, std::string_view labels);
// The help file that F1 reads from now on.
void rt_sethelp(Runtime& rt, std::string_view help_name);
void ring_bell(Runtime& rt);
// Whether Esc was pressed while the program worked. Other waiting keys are dropped.
bool escape_pressed(Runtime& rt);

// Opens a window, "080310301258<title>", in place of any that has its number.
void rt_winopen(Runtime& rt, std::string_view definition);
// Closes the window of a definition or a number, "08", if it is open.
void rt_winclose(Runtime& rt, std::string_view definition);

// A window for the length of a scope.
class Window {
 public:
  Window(Runtime& rt, std::string_view definition) : rt_(rt), definition_(definition) {
    rt_winopen(rt, definition);
  }
  ~Window() { rt_winclose(rt_, definition_); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

 private:
  Runtime& rt_;
  std::string definition_;
};

// The "WORKING ON:" field of a long run. Showing a value costs more than posting a record, so it shows the
// first value and then only as many as an eye can follow.
class Progress {
 public:
  // `markup` is a display-only form with one field: "<C181800!".
  Progress(Runtime& rt, std::string markup) : rt_(rt), markup_(std::move(markup)) {}

  void show(std::string_view text) {
    if (due()) rt_show(rt_, markup_, std::string(text));
  }
  // For a caller that has more to draw. The clock is read only every so many calls, as many as take a
  // small part of the time between two values shown.
  bool due() { return --calls_to_skip_ < 0 && due_by_clock(); }

 private:
  bool due_by_clock();

  Runtime& rt_;
  std::string markup_;
  std::int64_t next_time_ = INT64_MIN;
  std::int64_t last_reading_ = INT64_MIN;
  int stride_ = 1;  // calls from one reading of the clock to the next
  int calls_to_skip_ = 0;
};

}  // namespace qta
