#pragma once

#include "screen/markup_windows.h"

namespace qta {

// What a program may ask for ahead of a form; it holds for that form only.
struct FormSettings {
  bool lookup_key = false;
  bool menu_key = false;
  int start_field = 0;
};

struct FormRequest {
  std::string_view text;
  const FormVariables& variables;
  FormSettings settings;
  // Given for a form that has its own function keys. Without it the form knows only F2 and F10, as far as
  // the settings allow them, and its amounts count units of their last place.
  FormPlace* place = nullptr;
  bool check_count = true;
};

// Draws the form, takes input and stores it. The answer is a form_result or a key. Throws MarkupError.
int run_form(Desk& desk, const MarkupWindows& windows, const FormRequest& request);

}  // namespace qta
