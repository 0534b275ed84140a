/*
 * Asks for account and department codes and turns what is typed into record keys. Both prompts
 * loop until they have a code or the user leaves, and F2 or an empty field opens a selection list.
 * Leaving the list without a choice brings the prompt back.
 */
#include "apps/gl/account_input.h"

#include "runtime/lookup.h"
#include "runtime/messages.h"
#include "support/number_picture.h"
#include "support/rounding.h"

namespace qta::gl {

std::optional<std::string> account_key_for(double number, const GlOptionsRecord& options,
                                           int account_digits) {
  // A number below the chart's first account is taken as typed without its department, and the
  // range and length tests then apply to the converted number.
  if (number < options.first_account()) number = FNCENTS(number);
  if (number < 1 || number > options.top_account()) return std::nullopt;
  const std::string digits = decimal_text(number, 0);
  // With account_digits at 4, 1234 passes and is right-aligned to the key's six places, while a
  // number of five digits is refused.
  return std::ssize(digits) == account_digits ? std::optional(right_aligned(digits, 6)) : std::nullopt;
}

std::optional<std::string> GETACCOUNT(const Ledger& ledger, const std::string& markup, double start) {
  Runtime& rt = ledger.rt;
  for (;;) {
    // Each round starts from the caller's value again, so a refused number is not offered back.
    double number = start;
    const Input input = rt_inputamount(rt, markup, number);
    // F2 is tested before the exit keys, so it opens the list and does not end the prompt. The
    // list starts from the number typed so far.
    if (input.key == key::f2 || (input.accepted() && number < 1)) {
      const Lookup lookup{"01Y000210236157601@@< SELECT ACCOUNT NUMBER >", key_and_text(1, 6, 7, 25),
                          right_aligned(decimal_text(number, 0), 6)};
      if (const std::optional<KeyEntry> chosen = rt_lookup(rt, ledger.master, lookup))
        return slice(chosen->text, 0, 6);
    } else if (!input.accepted()) {
      return std::nullopt;
    } else if (auto key = account_key_for(number, ledger.options,
                                          leading_number(rt.common.company_rec.account_digits))) {
      return key;
    } else {
      ring_bell(rt);
    }
  }
}

std::optional<std::string> GETDEPT(const Ledger& ledger, const std::string& markup) {
  for (;;) {
    std::string code = blanks(2);
    const Input input = rt_inputfield(ledger.rt, markup, code);
    if (input.key != key::f2 && !input.accepted()) return std::nullopt;
    // The code is returned as typed, whether or not such a department exists; READDEPT finds that
    // out.
    if (input.key != key::f2 && !is_blank(code)) return code;
    const Lookup lookup{"01Y000210236157601@@< SELECT DEPARTMENT >", key_and_text(1, 2, 3, 25), code};
    if (const std::optional<KeyEntry> chosen = rt_lookup(ledger.rt, ledger.departments, lookup))
      return chosen->text;
  }
}

std::optional<GlDepartmentRecord> READDEPT(const Ledger& ledger, const std::string& code) {
  const auto department = ledger.departments.find(code);
  // The user has been told by the time the caller gets the empty result.
  if (!department) rt_message(ledger.rt, coded(7));
  return department;
}

}  // namespace qta::gl
