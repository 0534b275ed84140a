#pragma once

#include <memory>

#include "screen/desk.h"
#include "screen/field_binding.h"
#include "screen/field_entry.h"

namespace qta {

// Draws a field as it looks while the user is in it, or while not.
void draw_field(Desk& desk, TextWindow& window, const FormField& field, bool entered);

// Takes the user from field to field of a form that is on the screen, until a key ends input.
class FormInput {
 public:
  struct Options {
    std::size_t first_field = 0;
    // Handled as if typed, unless it is a key that ends input by itself.
    Key first_key = 0;
    bool ends_at_any_exit = false;
    // In place of the labels of each field's keys.
    std::optional<KeyCaptions> captions;
  };

  struct Ending {
    FormPlace place;
    // Nothing where the result depends on whether a variable changed.
    std::optional<int> result;
  };

  // There must be a field, and a binding for each.
  FormInput(Desk& desk, TextWindow& window, std::vector<FormField>& fields,
            const std::vector<FieldBinding>& bindings, Options options);

  Ending run();

 private:
  enum class Exit { none, cancel, finish, next, previous, first, last };

  struct Keystroke {
    Key key = 0;
    Exit exit = Exit::none;
    bool replayed = false;
  };

  FormField& field() const { return fields_.at(index_); }
  Exit exit_for(Key pressed) const;
  Keystroke next_keystroke();
  std::unique_ptr<FieldEntry> start_entry() const;
  Keystroke edit_field();
  bool may_leave(FieldEntry& entry, Exit exit);
  bool ends_input(const Keystroke& stroke) const;
  std::optional<int> result_of(const Keystroke& stroke) const;
  void move(Exit exit);

  Desk& desk_;
  TextWindow& window_;
  std::vector<FormField>& fields_;
  const std::vector<FieldBinding>& bindings_;
  Options options_;
  std::size_t index_;
};

}  // namespace qta
