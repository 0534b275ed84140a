#pragma once

#include <functional>
#include <string>

#include "apps/common/form_editor.h"

namespace qta::po {

// What all the options screens do: show the values, ask whether they are accepted, and let them be edited
// after a No.
struct OptionsScreen {
  std::string labels;
  std::string fields;  // without the '>' or '!' that closes the list
  FormVariables variables;
  // Called whenever the form returns. It steers the cursor, and answers true to go to the question.
  std::function<bool(FormEditor&, Input)> field_left;

  // False when the question is left with an exit key. The variables keep what was typed either way.
  [[nodiscard]] bool accepted(Runtime& rt) const;
};

// Enter, Tab or Down, and Esc, Up or Shift-Tab: the keys that these screens take as a step to the next or the
// previous field. The form ends on others too (Ctrl-Enter, Ctrl-Home), which each screen treats as it says.
inline bool steps(Input input) {
  return input.key == key::enter || input.key == key::tab || input.key == key::down ||
         input.key == key::escape || input.key == key::up || input.key == key::shift_tab;
}

}  // namespace qta::po
