/*
 * Drives the export and the import of dictionary procedures with typed keys and compares the files
 * they leave on drives C and D. The export writes a list, ZRPROCS.DAT, and the procedure files
 * that it names, and the import takes both in again. Keys and expected screens are queued on the
 * script before `run` starts a program. Within a test the runs share one installation, so what one
 * run leaves is where the next begins.
 */
#include "addon/port/port.h"

#include "tests/addon/installed_addon.h"

namespace qta::addon {
namespace {

using ProcedureTransfer = AddonTest;

const std::string master = master_dictionary_name;

TEST_F(ProcedureTransfer, CarriesProceduresToAnotherInstallation) {
  script().see("Version 2.01").type("d:{Enter}{Esc}d:{Enter}").see("0001-ACCOUNTS OVER BUDGET");
  script().type("{Enter}{Down}{Enter}{Down}{Enter}{End}");
  EXPECT_EQ(run(portout_main), 0);
  EXPECT_EQ(home.read("D/ZRPROCS.DAT"),
            procedure_line("0001", "BUDGET AND SPENDING", "06150000.P01\r\n") +
                procedure_line("0001", "ACCOUNTS OVER BUDGET", "06150000.P02\r\n") +
                procedure_line("0001", "APPROVALS BY DATE", "06150001.P01\r\n"));

  // There the first is replaced, the second kept, and the third is void and so comes in as new.
  InstalledAddon other;
  for (const std::string& name : names("D:\\*.*")) other.home.write("D/" + name, home.read("D/" + name));
  std::string records = other.read("DDMASTER.DAT");
  // One byte takes the place of one byte, so no later record moves. The line no longer starts with
  // P and does not count as a procedure.
  other.write("DDMASTER.DAT", records.replace(records.find("P0001APPROVALS"), 1, "X"));
  // If the import wrote over this file without cutting it off, what is left of the 5000 bytes
  // would spoil the comparison below.
  other.write("01030900.P01", std::string(5000, 'x'));
  other.write("01030915.P02", "theirs");
  other.script().type("{Enter}").see("No exported procedures").type(" d:{Enter}");
  other.script().type("{Enter}{Down}{Enter}{Down}{Enter}{End}").see("Importing: 0001-BUDGET AND SPENDING");
  other.script().type("{Down}{Enter}").see("already has that procedure").type("{Esc}");
  EXPECT_EQ(other.run(portin_main), 0);
  EXPECT_EQ(other.read("01030900.P01"), read("01030900.P01"));
  EXPECT_EQ(other.read("01030915.P02"), "theirs");
  // The name from the list, 06150001.P01, is not kept: the procedure is filed here under a new
  // name, 06150000.P01.
  EXPECT_EQ(other.records(master, "P").back(), procedure_line("0001", "APPROVALS BY DATE", "06150000.P01"));
  EXPECT_EQ(other.read("06150000.P01"), read("02011030.P01"));
}

TEST_F(ProcedureTransfer, ImportsOnlyFilesThatLieBesideTheList) {
  home.write("C/SECRET", "x");
  home.write("C/QTA/IN/SUB/SECRET", "x");
  const Lines before = names();
  // From IN the first two lead to C/SECRET and the third to a file below IN. Those files exist, so
  // the refusal is not due to a missing file, as it is for the last name.
  for (const char* name : {"..\\..\\SECRET", "../../SECRET", "SUB\\SECRET", "..", "", "MISSING.P01"}) {
    write("IN/ZRPROCS.DAT", procedure_line("0009", "NEW", name) + "\r\n");
    script().type("in{Enter}{Enter}{End}");
    EXPECT_EQ(run(portin_main), 55) << name;
    EXPECT_THAT(station.error_output(), testing::EndsWith("error codes:\nCode 1:  703,  Code 2:    -4\n"));
    EXPECT_EQ(records(master, "P00009"), Lines{});
    EXPECT_EQ(names(), before);
  }
}

TEST_F(ProcedureTransfer, NeitherReadsNorOverwritesOutsideTheDictionarysDirectory) {
  home.write("C/SECRET", "secret");
  Dictionary dictionary(station, master);
  dictionary.reopen();
  // From C/QTA this path leads to C/SECRET. The export would read that file, and the import below,
  // told to replace STRAY, would write to it although NEW.P01 in the list is acceptable.
  dictionary.ddappend({{procedure_line("0000", "STRAY", "..\\SECRET")}});
  script().type("d:{Enter}{Enter}{End}");
  EXPECT_EQ(run(portout_main), 55);
  EXPECT_EQ(names("D:\\*.*"), Lines{});

  home.write("D/ZRPROCS.DAT", procedure_line("0000", "STRAY", "NEW.P01\r\n"));
  home.write("D/NEW.P01", "new");
  script().type("d:{Enter}{Enter}{End}{Down}{Enter}");
  EXPECT_EQ(run(portin_main), 55);
  EXPECT_EQ(home.read("C/SECRET"), "secret");
}

TEST_F(ProcedureTransfer, AFailedWriteIsReportedAndLeavesNothingHalfDone) {
  home.write("D/ZRPROCS.DAT", procedure_line("0009", "NEW", "NEW.P01\r\n"));
  home.write("D/NEW.P01", "new");
  const auto state = [&] {
    return std::tuple(names(), names("D:\\*.*"), read("DDMASTER.DAT"), home.read("D/ZRPROCS.DAT"));
  };
  for (const ProgramBody program : {portin_main, portout_main}) {
    const auto before = state();
    // There is no upper limit: the loop ends with the first run that finishes before its fault is
    // reached. A program that makes five writes is run six times, and the sixth run succeeds.
    for (int write = 1;; ++write) {
      station.faults().fail_write(write);
      script().type("d:{Enter}{Enter}{End}");
      const int code = run(program);
      if (!station.faults().struck()) break;
      EXPECT_THAT(code, testing::AnyOf(50, 55)) << write;
      // Each later round starts from these files and is compared with the same `before`, so the
      // first difference must end the test.
      ASSERT_EQ(state(), before) << write;
    }
    EXPECT_NE(state(), before);
  }
  EXPECT_THAT(station.error_output(), HasSubstr("\nThere is not enough disk space available.\nCode 1:  703"));
}

TEST_F(ProcedureTransfer, SaysWhenThereIsNoDictionaryOrNothingInIt) {
  write("DDMASTER.IDX", std::string(2, '\0'));
  script().see("nothing to export").type(" ");
  EXPECT_EQ(run(portout_main), 0);

  home.remove("C/QTA/DDMASTER.IDX");
  script().see("ddmaster.idx").see("DOS error: 2").type(" ");
  EXPECT_EQ(run(portin_main), 55);
  EXPECT_THAT(station.error_output(), HasSubstr("Code 1:  700,  Code 2:    -4"));
}

}  // namespace
}  // namespace qta::addon
