/*
 * Turns a critical disk error into a question on the bottom row and the pressed key into retry or
 * fail. The scope calls ask for each error while the object lives; escaped_ remembers an Esc, and
 * the owner can read it afterwards.
 */
#include "support/critical_error_prompt.h"

#include <string>

#include "platform/endings.h"

namespace qta {
namespace {

constexpr int prompt_row = screen_rows - 1;

struct Reason {
  std::string_view text;
  int column;
};

// The column centres the whole question: 16 characters of "Drive not ready." and 54 of the common
// rest make 70, so column 5 leaves 5 free on each side of 80.
Reason reason_for(DosError error) {
  if (error == DosError::not_ready) return {"Drive not ready.", 5};
  if (error == DosError::write_protected) return {"Disk write-protected.", 2};
  return {"Disk error.", 7};
}

// Once the terminal is gone nobody can answer; the hang-up itself comes again at the next wait for a key.
Key wait_for_enter_or_escape(Console& console) {
  try {
    // Keys typed before the question appeared must not answer it.
    console.discard_keys();
    for (;;) {
      const Key pressed = console.wait_key();
      if (pressed == key::enter || pressed == key::escape) return pressed;
    }
  } catch (const HangUp&) {
    return key::escape;
  }
}

}  // namespace

// The scope is declared last, so escaped_ is set before ask can run and the handler goes first at
// the end.
CriticalErrorPrompt::CriticalErrorPrompt(Station& station, TextAttribute attribute)
    : console_(station.console()),
      attribute_(attribute),
      scope_(station.files(), [this](const CriticalError& critical) { return ask(critical.error); }) {}

CriticalAnswer CriticalErrorPrompt::ask(DosError error) {
  if (escaped_) return CriticalAnswer::fail;
  const ScreenRow saved_row = console_.image()[prompt_row];
  const Cursor saved_cursor = console_.cursor();

  const Reason reason = reason_for(error);
  const std::string question =
      std::string(reason.text) + "  Press 'RETURN' to try again, otherwise press 'ESC': ";
  console_.fill(prompt_row, 0, prompt_row, screen_columns - 1, {' ', attribute_});
  console_.write(prompt_row, reason.column, question, attribute_);
  console_.set_cursor({prompt_row, reason.column + static_cast<int>(question.size())});
  console_.bell();
  escaped_ = wait_for_enter_or_escape(console_) == key::escape;

  console_.put(prompt_row, 0, saved_row);
  console_.set_cursor(saved_cursor);
  return escaped_ ? CriticalAnswer::fail : CriticalAnswer::retry;
}

}  // namespace qta
