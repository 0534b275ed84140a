/*
 * Walks a company record in memory through claiming, giving up, finishing, uninstalling and
 * restoring a module, and checks the flag and the path after each step.
 */
#include "apps/common/installation.h"

#include <gtest/gtest.h>

namespace qta::test {
namespace {

CompanyRecord with_flag(char flag) {
  CompanyRecord company;
  company.flag(Module::ar) = flag;
  company.set_path(Module::ar, "C:\\QTA\\01ARDATA\\");
  return company;
}

TEST(ModuleFlag, MovesOnlyFromTheStatesThatEachStepStartsFrom) {
  // Flag before; whether a claim takes it, and what giving up the claim leaves.
  const std::tuple<char, bool, char> cases[] = {
      {'N', true, 'N'},  {'D', true, 'D'},  {' ', true, ' '},  {'C', false, 'N'},
      {'Y', false, 'Y'}, {'I', false, 'I'}, {'P', false, 'P'},
  };
  // A claim overwrites the flag with 'C', so the earlier state is lost: 'D' becomes 'C', and
  // giving that up leaves 'N'.
  for (auto [flag, claimed, given_up] : cases) {
    SCOPED_TRACE(flag);
    CompanyRecord company = with_flag(flag);
    EXPECT_EQ(claim_module(company, Module::ar), claimed);
    EXPECT_EQ(company.flag(Module::ar), claimed ? 'C' : flag);

    // Starts from a fresh record, since a successful claim has just changed the flag.
    company = with_flag(flag);
    EXPECT_EQ(give_up_claim(company, Module::ar), flag == 'C');
    EXPECT_EQ(company.flag(Module::ar), given_up);
    EXPECT_EQ(company.path(Module::ar), "C:\\QTA\\01ARDATA\\");
  }

  CompanyRecord company = with_flag('C');
  finish_module(company, Module::ar);
  EXPECT_TRUE(company.installed(Module::ar));
  uninstall(company, Module::ar);
  EXPECT_EQ(company.flag(Module::ar), 'N');
  EXPECT_EQ(company.path(Module::ar), "");
  // Takes both flag and path from the saved record, and must leave the flags of other modules
  // alone.
  put_back(company, Module::ar, with_flag('D'));
  EXPECT_EQ(company.flag(Module::ar), 'D');
  EXPECT_EQ(company.path(Module::ar), "C:\\QTA\\01ARDATA\\");
  EXPECT_EQ(company.flag(Module::si), ' ');
}

}  // namespace
}  // namespace qta::test
