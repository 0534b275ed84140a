/*
 * Activates receivables for company 02, which does not have it yet, and checks that this is done
 * completely or not at all. The keys are queued first and `run` then plays them from sign-on to
 * sign-off. The first test examines the created files, and the others break the activation off by
 * refusal, by a failed write and by a hang-up, after which the company record must show no trace
 * of it.
 */
#include "tests/apps/ar/options_test.h"
#include "tests/harness/keyed_file_checker.h"

namespace qta::test {
namespace {

class ArInstallationTest : public ArOptionsTest {
 protected:
  Script& activate() {
    return sign_on(script(), "02")
        .type("R")
        .see("not activated")
        .type("{Enter}{Enter}Y{Enter}")
        .see("Program Options");
  }

  void expect_not_installed() {
    EXPECT_EQ(company("02").flag(Module::ar), module_state::not_installed);
    EXPECT_EQ(company("02").path(Module::ar), "");
  }
};

TEST_F(ArInstallationTest, CreatesTheSevenFilesAndKeepsTheChosenOptions) {
  activate()
      .type("ON{Enter}{Down*10}3{Down*3}Y{F10}{Enter}{Enter}{F10}")
      .see("Ready to Create")
      .type("{Esc}{F10}{Enter}");
  script().see("QTA Main Menu").type("RMOO").see("Use Expanded Lookups....: Y").type("{Esc}");
  leave(script());
  run();
  EXPECT_TRUE(company("02").installed(Module::ar));

  const struct {
    std::string piece;
    std::size_t record_length;
    std::string keys;  // each length, with '+' where duplicates are allowed
  } files[] = {{"CUST", 460, "6 1+ 10+ "}, {"SHIP", 134, "12 "}, {"TAX", 243, "3 "}, {"DIST", 38, "3 "},
               {"TRAN", 56, "18+ 14+ "},   {"AUTO", 68, "8 "},   {"TGLT", 50, "6+ "}};
  with_files(home, [&](Runtime& rt) {
    for (const auto& each : files) {
      const std::string name = "AR03" + each.piece + ".D02";
      EXPECT_TRUE(keyed_file_faults(read_keyed_pair(home.path("C/QTA/02ARDATA/" + name))).empty()) << name;
      const KeyedFile file = open_table<Text<1>>(rt, "02ARDATA\\" + name);
      EXPECT_EQ(file.rt_reclen(), each.record_length);
      std::string keys;
      // Each key is tested by adding the same record twice, with K in that key and the earlier
      // ones empty. For CUST the second record fails on key 1, giving "6 ", and is accepted on key
      // 2, giving "1+ ". Empty keys must not count as duplicates, or the unique first key would
      // refuse that one as well.
      for (int number = 1; keys.size() < each.keys.size(); ++number) {
        KeyTexts texts(number);
        texts.back() = "K";
        file.rt_addrec("", texts);
        keys += std::to_string(file.rt_keylen(number));
        try {
          file.rt_addrec("", texts);
          keys += "+ ";
        } catch (const FileError&) {
          keys += " ";
        }
      }
      EXPECT_EQ(keys, each.keys) << name;
    }
  });
}

TEST_F(ArInstallationTest, DecliningUndoesItAll) {
  sign_off(activate().type("{F10}N{Enter}"));
  run();
  expect_not_installed();
  EXPECT_FALSE(home.exists("C/QTA/02ARDATA/ARCOMP.D02") || home.exists("C/QTA/02ARDATA/ARCOMP.K02"));
}

TEST_F(ArInstallationTest, AFileThatCannotBeCreatedUndoesIt) {
  // The fault is set after F10 so that the third write is counted from there and falls in the
  // creation of the files.
  activate().type("{F10}").then([&] { station.faults().fail_write(3); });
  sign_off(script().type("{Enter}").see("cannot be created").type("{Enter}"));
  run();
  expect_not_installed();
}

TEST_F(ArInstallationTest, AHangUpUndoesIt) {
  activate().type("O").hang_up();
  run();
  expect_not_installed();
}

}  // namespace
}  // namespace qta::test
