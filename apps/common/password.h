#pragma once

#include <functional>
#include <string>

#include "runtime/messages.h"

namespace qta {

// One program's way of asking for a password.
struct PasswordPrompt {
  std::string window;  // opened around each try; empty for none
  std::string field;   // a form with one hidden field
  Message wrong;       // after the first and second wrong entry
  Message refused;     // after the third
  std::string wrong_prompt = prompt_enter;
  bool backwards_leaves = true;  // otherwise Esc, Up and Shift-Tab ask again; F10 always leaves
  int length = 8;
};

enum class [[nodiscard]] Password{accepted, refused, left};

// Gives three tries. `accepts` sees the entry in capitals, in its full length; a blank one is wrong.
Password ask_password(Runtime& rt, const PasswordPrompt& prompt,
                      const std::function<bool(const std::string&)>& accepts);
Password ask_password(Runtime& rt, const PasswordPrompt& prompt, std::string_view password);

// Accepted without asking for the access class "C", and when there is no password.
Password ask_controller_password(Runtime& rt, const PasswordPrompt& prompt,
                                 std::string_view controller_password);

}  // namespace qta
