/*
 * Brings a scripted station to the options menu and out again, and gives tests direct access to
 * the stored records. The script helpers queue keys for run(), whereas the record helpers act at
 * once.
 */
#pragma once

#include "records/ar_options.h"
#include "tests/suite/suite_test.h"

namespace qta::test {

class ArOptionsTest : public SuiteTest {
 protected:
  // Does not wait for the options menu, so it also suits tests where the way in is refused.
  static Script& choose_options(Script& script) { return sign_on(script).type("RMO"); }
  Script& open_options() { return choose_options(script()).see("Program Options"); }
  // From the options menu out of the suite.
  static void leave(Script& script) { sign_off(script.see("Program Options").type("{Shift-F10}")); }

  ArOptionsRecord stored() { return record_of<ArOptionsRecord>(home, options_name, "AR"); }
  void change_options(const std::function<void(ArOptionsRecord&)>& change) {
    change_record<ArOptionsRecord>(home, options_name, "AR", change);
  }
  CompanyRecord company(const std::string& id) {
    return record_of<CompanyRecord>(home, company_file_name, id);
  }

  const std::string options_name = "01ARDATA\\ARCOMP.D01";
};

}  // namespace qta::test
