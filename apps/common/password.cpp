/*
 * Asks for a password up to three times and tells acceptance, refusal and leaving apart. The
 * overload with a fixed password supplies a comparison to the one with a test function, and the
 * controller's version decides first whether to ask at all.
 */
#include "apps/common/password.h"

#include <optional>

namespace qta {
namespace {

constexpr int tries = 3;

// Nothing when the user leaves.
std::optional<std::string> read_entry(Runtime& rt, const PasswordPrompt& prompt) {
  // The window lives as long as this call, so it is gone before ask_password shows a message.
  std::optional<Window> window;
  if (!prompt.window.empty()) window.emplace(rt, prompt.window);
  for (;;) {
    std::string entry = blanks(prompt.length);
    const Input input = rt_inputfield(rt, prompt.field, entry);
    if (input.accepted()) return capitals(entry);
    if (input.leaves() || (input.backwards() && prompt.backwards_leaves)) return std::nullopt;
  }
}

}  // namespace

Password ask_password(Runtime& rt, const PasswordPrompt& prompt,
                      const std::function<bool(const std::string&)>& accepts) {
  for (int attempt = 1; attempt <= tries; ++attempt) {
    const std::optional<std::string> entry = read_entry(rt, prompt);
    if (!entry) return Password::left;
    // The blank test comes first, so the caller's function is not run on a blank entry.
    if (!is_blank(*entry) && accepts(*entry)) return Password::accepted;
    if (attempt < tries) rt_message(rt, prompt.wrong, prompt.wrong_prompt);
  }
  rt_message(rt, prompt.refused);
  return Password::refused;
}

Password ask_password(Runtime& rt, const PasswordPrompt& prompt, std::string_view password) {
  return ask_password(rt, prompt,
                      [&](const std::string& entry) { return entry == padded(password, prompt.length); });
}

Password ask_controller_password(Runtime& rt, const PasswordPrompt& prompt,
                                 std::string_view controller_password) {
  if (rt.common.access_class == 'C' || is_blank(controller_password)) return Password::accepted;
  return ask_password(rt, prompt, controller_password);
}

}  // namespace qta
