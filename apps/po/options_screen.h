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

}  // namespace qta::po
