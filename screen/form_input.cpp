/*
 * Runs the keyboard side of a form: one field at a time is edited until a key may leave it, then
 * input either ends or moves to another field. index_ is the current field and also selects its
 * binding, so fields and bindings must be in the same order. A keystroke carries its key together
 * with the exit it stands for, and later steps decide by both.
 */
#include "screen/form_input.h"

#include <utility>

#include "screen/number_entry.h"
#include "screen/text_entry.h"

namespace qta {
namespace {

// Copies the background colour into the foreground and drops the intensity and blink bits: 0x1F
// gives 0x10 | 0x01 = 0x11.
TextAttribute invisible(TextAttribute attribute) {
  const int background = attribute & 0x70;
  return static_cast<TextAttribute>(background | background >> 4);
}

std::string picture_of(const FormField& field) {
  if (field.is_date()) return "99/99/99";
  // Small x leaves letters as typed and capital X stands for capitals, which masked and yes/no
  // fields also get.
  const bool as_typed = field.type == FieldType::text || field.type == FieldType::hidden;
  std::string picture(field.length, as_typed ? 'x' : 'X');
  return picture;
}

Key editing_key(Key pressed) {
  if (pressed == key::home) return field_start_key;
  return pressed == key::end ? field_end_key : pressed;
}

}  // namespace

void draw_field(Desk& desk, TextWindow& window, const FormField& field, bool entered) {
  TextAttribute attribute = entered ? window.colours().highlight : window.colours().field;
  if (field.type == FieldType::hidden) attribute = desk.monochrome() ? 0 : invisible(attribute);
  window.put(field.row, field.column, visible_text(field), attribute);
}

FormInput::FormInput(Desk& desk, TextWindow& window, std::vector<FormField>& fields,
                     const std::vector<FieldBinding>& bindings, Options options)
    : desk_(desk),
      window_(window),
      fields_(fields),
      bindings_(bindings),
      options_(std::move(options)),
      index_(options_.first_field) {}

FormInput::Ending FormInput::run() {
  for (;;) {
    // Done for each field anew, since the captions depend on the field's own keys unless the
    // options fix them.
    desk_.show_key_line(options_.captions.value_or(desk_.key_labels().captions_for(field().keys)));
    const Keystroke stroke = edit_field();
    // The field is reported counting from 1, so index 0 becomes field 1.
    if (ends_input(stroke)) return {{static_cast<int>(index_) + 1, stroke.key}, result_of(stroke)};
    move(stroke.exit);
  }
}

// The order matters: Esc comes first, and a key that ends input by the field's key set does so
// even if it would otherwise move between fields.
FormInput::Exit FormInput::exit_for(Key pressed) const {
  if (pressed == key::escape) return Exit::cancel;
  if (pressed == key::ctrl_enter || field().keys.ends_input(pressed)) return Exit::finish;
  if (pressed == key::enter || pressed == key::tab || pressed == key::down) return Exit::next;
  if (pressed == key::shift_tab || pressed == key::up) return Exit::previous;
  if (pressed == key::ctrl_home) return Exit::first;
  return pressed == key::ctrl_end ? Exit::last : Exit::none;
}

FormInput::Keystroke FormInput::next_keystroke() {
  // The exchange leaves 0 behind, so the program's key is replayed once at most.
  const Key first = std::exchange(options_.first_key, 0);
  const Exit exit = exit_for(first);
  // F9 would empty the resumed field, and Esc or a finishing key would end the form again before
  // the user could do anything. These are dropped and a real key is awaited.
  if (first != 0 && first != key::f9 && exit != Exit::cancel && exit != Exit::finish)
    return {first, exit, true};
  const Key pressed = desk_.wait_input_key(field().keys, field().help_code);
  return {pressed, exit_for(pressed)};
}

std::unique_ptr<FieldEntry> FormInput::start_entry() const {
  if (field().is_number()) {
    return std::make_unique<NumberEntry>(field().text, field().type == FieldType::signed_number);
  }
  return std::make_unique<TextEntry>(field().text, picture_of(field()), desk_.insert_mode);
}

FormInput::Keystroke FormInput::edit_field() {
  const std::unique_ptr<FieldEntry> entry = start_entry();
  for (;;) {
    // The binding checks the field's text, not the entry, so the text has to be copied back before
    // the next key is judged.
    field().text = entry->text();
    draw_field(desk_, window_, field(), true);
    window_.at(field().row, field().column + entry->cursor());

    const Keystroke stroke = next_keystroke();
    // Tested ahead of the exits, so F9 clears the field even if its key set would make it a
    // finishing key.
    if (stroke.key == key::f9) {
      entry->clear();
    } else if (stroke.exit == Exit::none) {
      if (!entry->press(editing_key(stroke.key))) desk_.windows().bell();
    } else if (may_leave(*entry, stroke.exit)) {
      draw_field(desk_, window_, field(), false);
      return stroke;
    }
  }
}

// Esc leaves without a check. Any other exit needs a valid value; otherwise the bell sounds and
// editing restarts at the position found.
bool FormInput::may_leave(FieldEntry& entry, Exit exit) {
  const int position = exit == Exit::cancel ? 0 : bindings_.at(index_).check();
  if (position == 0) return true;
  desk_.windows().bell();
  entry.restart(position);
  return false;
}

bool FormInput::ends_input(const Keystroke& stroke) const {
  if (stroke.exit == Exit::cancel || stroke.exit == Exit::finish || options_.ends_at_any_exit) return true;
  // A replayed key is the program's way of letting the user go on from a field that it has checked.
  return field().keys.ends_at_field_exit && !stroke.replayed;
}

// Without a value the caller reports whether anything changed, as after Enter or Tab. Going
// backwards out of the form counts as cancelled, except that Shift-Tab is returned as a key where
// the field ends input at its exit.
std::optional<int> FormInput::result_of(const Keystroke& stroke) const {
  if (stroke.exit == Exit::finish && stroke.key >= key::extended) return stroke.key;
  if (stroke.key == key::shift_tab && field().keys.ends_at_field_exit) return stroke.key;
  if (stroke.exit == Exit::cancel || stroke.exit == Exit::previous || stroke.exit == Exit::first) {
    return form_result::cancelled;
  }
  return std::nullopt;
}

void FormInput::move(Exit exit) {
  const std::size_t count = fields_.size();
  if (exit == Exit::next) index_ = (index_ + 1) % count;
  // The count is added first because the index is unsigned: with 3 fields, 0 goes to (0 + 3 - 1) %
  // 3 = 2.
  if (exit == Exit::previous) index_ = (index_ + count - 1) % count;
  if (exit == Exit::first) index_ = 0;
  if (exit == Exit::last) index_ = count - 1;
}

}  // namespace qta
