#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "addon/screens/screen_library.h"

namespace qta::addon {

struct EditOptions {
  bool hidden = false;          // shows '*' for each character
  bool ends_at_cursor = false;  // otherwise the text only loses its trailing blanks
};

// Edits one line, starting from `kept`. Nothing after Esc, or when `kept` does not fit the field.
std::optional<std::string> editfield(ScreenLibrary& screens, const InputDef& input,
                                     std::string_view kept = "", EditOptions options = {});

}  // namespace qta::addon
