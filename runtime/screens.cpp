/*
 * Sends mark-up for texts, forms and windows to the driver and reports which key ended an input.
 * The input routines all pass through rt_form, which calls run_form and stores the key in
 * common.last_key; rt_show_fields calls run_form directly and so leaves last_key alone. A refused
 * form throws FormError, and a refused text, key label or window opening throws RuntimeError.
 */
#include "runtime/screens.h"

#include "driver/services.h"

namespace qta {
namespace {

constexpr std::int64_t progress_interval = 40'000;  // microseconds

FormPlace run_form(Runtime& rt, std::string_view markup, const FormVariables& variables, int first_field) {
  FormPlace place{.field = first_field};
  // Place works both ways: it takes the first field in and brings back the key and the field where
  // the form ended.
  const FormResult result = rt.driver().dsv_formkeys(place, markup, variables, true);
  if (result.failed) throw FormError(result.code, markup);
  return place;
}

}  // namespace

// Ctrl-Enter and Ctrl-End count as well. F10 is neither accepted nor backwards, so a caller that
// tests only these two must expect a third outcome.
bool Input::accepted() const {
  return key == key::enter || key == key::tab || key == key::down || key == key::ctrl_enter ||
         key == key::ctrl_end;
}

bool Input::backwards() const {
  return key == key::escape || key == key::up || key == key::shift_tab || key == key::ctrl_home;
}

std::string plain(std::string_view text) {
  std::string result(text);
  // Characters are replaced one for one, so the text keeps its length and its columns: "A<B>"
  // becomes "A(B)".
  for (char& character : result) {
    if (character == '[' || character == '<') character = '(';
    if (character == ']' || character == '>') character = ')';
    if (character == '\0') character = ' ';
  }
  return result;
}

std::string move_to(int row, int column) { return "[M" + two_digits(row) + two_digits(column); }

void rt_show_fields(Runtime& rt, std::string_view markup, FormVariables values) {
  for (FormVariable& value : values) value.stars_if_too_long = true;
  run_form(rt, markup, values, 0);
}

Input rt_form(Runtime& rt, std::string_view markup, const FormVariables& variables, int first_field) {
  const FormPlace place = run_form(rt, markup, variables, first_field);
  rt.common.last_key = place.key;
  return {place.key, place.field};
}

Input rt_inputfield(Runtime& rt, std::string_view markup, FormVariable text, std::string_view allowed) {
  // Copied before the form overwrites the variable, so that a refused entry can be replaced by
  // what was first offered.
  const std::string offered(text.text());
  for (;;) {
    const Input input = rt_form(rt, markup, {text});
    // An exit key returns without the check, so the text may then hold characters outside the
    // allowed set.
    if (!input.accepted() || allowed.empty()) return input;
    if (text.text().find_first_not_of(allowed) == std::string_view::npos) return input;
    ring_bell(rt);
    text.set_text(offered);
  }
}

Input rt_inputint(Runtime& rt, std::string_view markup, int& number) { return rt_form(rt, markup, {number}); }

Input rt_inputamount(Runtime& rt, std::string_view markup, double& amount) {
  return rt_form(rt, markup, {amount});
}

Answer rt_inputyn(Runtime& rt, std::string_view markup, bool default_answer) {
  bool value = default_answer;
  const Input input = rt_form(rt, markup, {value});
  return {input, value};
}

Input wait_at(Runtime& rt, std::string_view markup) {
  char ignored = ' ';
  return rt_form(rt, markup, {ignored});
}

void rt_sayline(Runtime& rt, std::string_view markup) {
  const int result = rt.driver().dsv_markup(MarkupOperation::write_text, markup);
  if (result != service_ok) throw RuntimeError(result, "Cannot write " + std::string(markup));
}

void rt_fkeys(Runtime& rt, std::string_view labels) {
  const int result = rt.driver().dsv_fkeylabels(labels);
  if (result != service_ok) throw RuntimeError(result, "Cannot label the keys " + std::string(labels));
}

void rt_sethelp(Runtime& rt, std::string_view help_name) {
  // Without its help file a program still works; the key line then does not offer F1.
  rt.driver().dsv_markup(MarkupOperation::open_help, help_name);
}

void ring_bell(Runtime& rt) { rt.station.console().bell(); }

bool escape_pressed(Runtime& rt) {
  Console& console = rt.station.console();
  while (console.key_waiting()) {
    // Stops at the first Esc; keys typed after it stay waiting.
    if (console.wait_key() == key::escape) return true;
  }
  return false;
}

void rt_winopen(Runtime& rt, std::string_view definition) {
  rt_winclose(rt, definition);
  const int result = rt.driver().dsv_markup(MarkupOperation::open_window, definition);
  if (result != service_ok) throw RuntimeError(result, "Cannot open the window " + std::string(definition));
}

void rt_winclose(Runtime& rt, std::string_view definition) {
  // The result is dropped because rt_winopen also closes when no such window is open, and ~Window
  // must not throw.
  rt.driver().dsv_markup(MarkupOperation::close_window, definition);
}

// The stride doubles while readings come much closer than the interval and halves when they come far apart,
// so that a value is shown late by a small part of the interval at most, however long a call takes.
bool Progress::due_by_clock() {
  constexpr int longest_stride = 4096;
  const std::int64_t now = rt_.station.clock().microseconds();
  // The first call has no earlier reading, and subtracting INT64_MIN would overflow.
  if (last_reading_ != INT64_MIN) {
    const std::int64_t since = now - last_reading_;
    // The limits are 1250 and 5000 microseconds. With calls 10 microseconds apart the stride grows
    // to 128, where readings lie 1280 apart, and stays. The limits differ by a factor of four, so
    // one doubling does not call for a halving next.
    if (since < progress_interval / 32 && stride_ < longest_stride) {
      stride_ *= 2;
    } else if (since > progress_interval / 8 && stride_ > 1) {
      stride_ /= 2;
    }
  }
  last_reading_ = now;
  // due() counts down before it compares: a stride of 4 sets 3, three calls pass, and the fourth
  // reads the clock.
  calls_to_skip_ = stride_ - 1;
  if (now < next_time_) return false;
  // Counted from now and not from the time that was due, so a long pause is not followed by a
  // burst of values.
  next_time_ = now + progress_interval;
  return true;
}

}  // namespace qta
