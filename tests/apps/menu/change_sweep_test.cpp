#include "tests/suite/change_sweep.h"

#include "records/company_record.h"
#include "tests/harness/keyed_file_checker.h"

// Adding a company is stopped at each of its writes in turn, by a kill and by a power cut.

namespace qta::test {
namespace {

// The company's record is either not there, or there whole; or it still has the mark of being added, which
// the next station that asks for the ID takes out once the adder has gone.
bool company_is_whole_or_marked(const Home& home) {
  const KeyedPair pair = read_keyed_pair(home.path("C/QTA/COMP.D@@"));
  if (!keyed_file_faults(pair).empty()) return false;
  for (const std::string& bytes : records_by_key(pair)) {
    const auto company = record_from<CompanyRecord>(bytes);
    if (company.company_id == "N1")
      return company.adding_mark == 'A' || company.company_name == "New Venture";
  }
  return true;
}

const DialogueChange adding = {"AddingACompany",
                               [](Script& script) {
                                 script.type("{Enter}N1{Enter}")
                                     .see("DO YOU WANT TO ADD IT")
                                     .type("{Enter}")
                                     .see("GENERAL INFORMATION")
                                     .type("New Venture{F10}{Enter}")
                                     .see("New Venture")
                                     .hang_up();
                               },
                               {"C/QTA"},
                               company_is_whole_or_marked};

class AddingACompanySweep : public testing::TestWithParam<Stopping> {};

TEST_P(AddingACompanySweep, LeavesTheCompanyFileWholeWhereverItStops) {
  EXPECT_GT(sweep_dialogue(adding, GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(Each, AddingACompanySweep, testing::Values(Stopping::kill, Stopping::power_cut));

}  // namespace
}  // namespace qta::test
