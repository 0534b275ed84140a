#pragma once

#include <gmock/gmock.h>

#include "tests/suite/books.h"

namespace qta::test {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// From the title screen into one of the ledger's processing items.
inline Script& start_function(Script& script, const std::string& hot_key,
                              const std::string& company_id = "01") {
  return sign_on(script, company_id).type("GP" + hot_key);
}

// From the menu to which a function returns, out of the suite.
inline Script& finish(Script& script) { return sign_off(script.see("Processing Menu").type("{Shift-F10}")); }

// The keys for one line of a batch, on the date that is offered.
inline std::string line(const std::string& reference, int account, const std::string& amount) {
  return "{F9}" + reference + "{Enter}{Enter}{F9}Test{Enter}" + std::to_string(account) + "{Enter}" + amount +
         "{Enter}{Enter}";
}

class LedgerTest : public SuiteTest {
 protected:
  Script& start(const std::string& hot_key, const std::string& company_id = "01") {
    return start_function(script(), hot_key, company_id);
  }

  // Past the questions that open an entry or a deletion, with the control report on the printer.
  Script& start_session(const std::string& hot_key, const std::string& count = "",
                        const std::string& hash = "") {
    return start(hot_key).type("{Enter}{Enter}" + count + "{Enter}" + hash + "{Enter}{Enter}");
  }

  void change_options(const std::function<void(GlOptionsRecord&)>& change, const std::string& id = "01") {
    change_record<GlOptionsRecord>(home, id + "GLDATA\\GLCOMP.D" + id, "GL", change);
  }
};

}  // namespace qta::test
