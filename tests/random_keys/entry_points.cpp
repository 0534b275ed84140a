/*
 * Lists the places in the suite's programs from which a test can start, each with the keys that
 * lead there, a text to expect and a stock of further keys that mean something at that place. The
 * key strings are put together from shared pieces, so that many entries try the same accounts,
 * reports or options. Some entries also carry a function that changes the home's files first,
 * because their screen appears only, or is only useful, with such data. The table is built on the
 * first call and shared from then on.
 */
#include "tests/random_keys/entry_points.h"

#include <filesystem>

#include "apps/utility/fixes/support_password.h"
#include "records/ar_options.h"
#include "records/gl_options.h"
#include "records/solo_company_record.h"
#include "tests/suite/suite_test.h"

namespace qta::test {
namespace {

const std::string first_company = "{Enter}01{Enter}";
// The same key must go into SUPPORT.KEY and into the password that the GuardedFixes entry types,
// since the password is worked out from it.
const std::string support_key = "31415926";
const std::string second_company = "{Enter}02{Enter}";

// Each word is typed into an emptied field and entered.
std::string values(const std::string& words) {
  // The result begins and ends with a space, so it can be joined to other pieces without running
  // into them. For "1 2" it is " {F9}1{Enter} {F9}2{Enter} ".
  std::string keys = " {F9}";
  // Each space ends one field and opens the next, so two spaces in a row would enter an empty
  // field.
  for (const char character : words) keys += character == ' ' ? "{Enter} {F9}" : std::string(1, character);
  return keys + "{Enter} ";
}

// The pieces from here on call values while the program is still starting, which is sound because
// values uses nothing but its argument.
const std::string accounts = values("10100 11000 20100 40010 61000 62000 22500 33000 10000 620") + "{F2} ";
const std::string reports = " {Enter} {Enter*2} S{Enter} D{Enter} P{Enter} 1{Enter} ";
const std::string journal_lines =
    " {Enter*3}61000{Enter}25{Enter*2} {Enter*3}10100{Enter*3} "
    "{F9}R1{Enter*2}Rent{Enter}62000{Enter}-7.5{Enter*2} ";
const std::string companies =
    values("01 02 N1 T1 D:\\ D:\\NEW C:\\QTA\\01GLDATA") + "Firm{F10} {F10}{Enter} ";
const std::string options = " {Enter*3} {Enter*8} {Down*5} {F10}{Enter} {F8} {PgDn} O P M T D A L " +
                            values("1 2 3 4 5 10 30 Y N 10100 11000 40010 secret");

// For the LedgerMenu entry, which starts with this flag off in the ledger options of company 01.
void do_without_menus(const Home& home) {
  change_record<GlOptionsRecord>(home, "01GLDATA\\GLCOMP.D01", "GL",
                                 [](GlOptionsRecord& record) { record.module_flag = 'N'; });
}

// The company record and the directory are changed together: the module is marked as not
// installed, and its old files are gone. The OrderInstallation entry then starts as if orders had
// never been set up.
void remove_purchase_orders(const Home& home) {
  change_record<CompanyRecord>(home, company_file_name, "01", [](CompanyRecord& company) {
    company.flag(Module::po) = module_state::not_installed;
  });
  home.remove("C/QTA/01PODATA");
  // The directory itself is made again, empty, so that only the files are missing.
  std::filesystem::create_directory(home.path("C/QTA/01PODATA"));
}

// An installation in D:\OLD that has the sample company's ledger and receivables as company 77.
void lay_out_a_source(const Home& home) {
  // Both directories are poured into the one BOOKS directory, so a name that occurred in both
  // would keep only the receivables' content.
  for (const char* directory : {"C/QTA/01GLDATA", "C/QTA/01ARDATA"}) {
    for (const auto& file : std::filesystem::directory_iterator(home.path(directory))) {
      std::string name = file.path().filename();
      // The content has to be read before the write below, whose argument changes name in place:
      // GLCOMP.D01 becomes GLCOMP.D77, and the old name is lost. A name needs at least two
      // characters for this.
      const std::string content = home.read(directory + ("/" + name));
      home.write("D/OLD/BOOKS/" + name.replace(name.size() - 2, 2, "77"), content);
    }
  }
  // These four keep their names and go beside BOOKS, not into it.
  for (const std::string name : {"SYSCOMP.D@@", "SYSCOMP.K@@", "TERMID.D@@", "TERMID.K@@"}) {
    home.write("D/OLD/" + name, home.read("C/QTA/" + name));
  }
  SoloCompanyRecord company;
  company.company_name = "Old Mill";
  company.module_flags = "YNYYNNNNN";
  // Every module gets the same path, which must be the directory that the loop above filled.
  company.module_paths.fill(Text<30>("D:\\OLD\\BOOKS\\"));
  with_files(home, [&](Runtime& rt) {
    // The table must exist before it can be opened. If creating it fails, ASSERT_EQ leaves only
    // this lambda, and the test is marked as failed.
    ASSERT_EQ(rt_create(rt, "D:\\OLD\\COMP.D77", SoloCompanyRecord::layout()), ST_OK);
    open_table<SoloCompanyRecord>(rt, "D:\\OLD\\COMP.D77").add(company);
  });
}

// For the DunningMessages entry, whose keys then edit the text of a message.
void extend_the_dunning_messages(const Home& home) {
  change_record<ArOptionsRecord>(home, "01ARDATA\\ARCOMP.D01", "AR",
                                 [](ArOptionsRecord& record) { record.extended_messages = 'Y'; });
}

void write_a_support_key(const Home& home) { home.write("C/QTA/SUPPORT.KEY", support_key + "\r\n"); }

void export_a_procedure(const Home& home) {
  // Each line has fixed columns: five characters of code, a name padded to 31, and then the file
  // name at offset 36. Both lines name the same file, which is written below.
  home.write("D/ZRPROCS.DAT", "P0009" + padded("NEW", 31) + "NEW.P01\r\nP0001" +
                                  padded("BUDGET AND SPENDING", 31) + "NEW.P01\r\n");
  home.write("D/NEW.P01", "new");
}

}  // namespace

bool EntryPoint::through_the_menu() const {
  // Any program that is not named here counts as reached through the menu, the .EXE programs and
  // MENU.RTM included. A new program that is started directly must be added to this list.
  return program != "CONFIG.RTM" && program != "MENDER.RTM" && program != "TRANSFER.RTM";
}

// The first call must come after this file's strings have been set up, so not from the initializer
// of a global in another file. The reference stays valid until the program ends.
const std::vector<EntryPoint>& entry_points() {
  // Shared by the four IMPORT.RTM entries, which differ in the menu keys that lead to them.
  const std::string importing = reports + accounts + "P Y{Enter} {Enter*3}";
  // Shared by the four .EXE entries at the end of the table.
  const std::string choosing = "{Enter} {Enter*3} {Down}{Enter} {End} {Enter}{End} ";
  // An entry with five values leaves the sixth, the function that prepares the home, at its
  // default. The function changes files that the program reads, so it has to run before the
  // program starts.
  static const std::vector<EntryPoint> all = {
      {"SignOn", "MENU.RTM", "", "Date....:", companies + "{Esc} {Enter}"},
      {"Menus", "MENU.RTM", first_company, "QTA Main Menu",
       "G A R S I P F J O U M Q {Esc} {Right} {Shift-F10} {Alt-F6} {Alt-F1} {Down}{Enter}"},
      {"NewCompany", "MENU.RTM", "{Enter}N1{Enter}", "ADD IT",
       companies + "{Enter} G A R S I O {Shift-F10} {F9}5{Enter} A{Enter} D{Enter}"},
      {"Activation", "MENU.RTM", second_company, "QTA Main Menu",
       companies + "A{Enter*2} R{Enter*2} S{Enter*2} I{Enter*2} P{Enter*2} F{Enter*2} J{Enter*2} O{Enter*2}"},
      {"LedgerQuery", "GLWORK.RTM", first_company + "GPQ", "", accounts + reports},
      {"LedgerMenu", "GLWORK.RTM", first_company + "GPQ{Shift-F10}", "Program Selections",
       accounts + reports + "Q E X Z S T {Shift-F10} {Shift-F10}", do_without_menus},
      {"LedgerEntry", "GLWORK.RTM", first_company + "GPE", "", accounts + reports + journal_lines},
      {"LedgerLines", "GLWORK.RTM", first_company + "GPE{Enter*5}", "SELECT SOURCE CODE",
       accounts + journal_lines + journal_lines + "1 2 3 6 8 9 B N {F10}{Enter}"},
      {"LedgerDeletion", "GLWORK.RTM", first_company + "GPX{Enter*5}", "ACCOUNT NUMBER",
       accounts +
           "61000{Enter}Y{Enter*2} 10100{Enter}Y{Enter*2} 630{Enter}Y{Enter*2} {Esc}C{Enter} {F10}{Enter}"},
      {"RepeatingLines", "GLWORK.RTM", first_company + "GPZ", "",
       accounts + reports +
           "E{Enter} D{Enter} S{Enter} 610{Enter}E{Enter*2}1250{F10} 630{Enter}D{Enter*2} {F10}"},
      {"Consolidation", "GLWORK.RTM", second_company + "GPJ", "", reports + companies + "Y{Enter}"},
      {"JournalTransfer", "GLWORK.RTM", first_company + "GPS", "",
       reports + accounts + "A{Enter} 06{Enter} Y{Enter}"},
      {"PeriodClose", "GLWORK.RTM", first_company + "GPC", "", reports + "Y{Enter} C{Enter}"},
      {"ReceivablesOptions", "ARKEEP2.RTM", first_company + "RMO", "Program Options", options},
      {"DunningMessages", "ARKEEP2.RTM", first_company + "RMOO{Enter}", "Dunning Message",
       "Please_pay_ overdue_account_ {Backspace*12} {Del*9} {Right*30} {Left*20} {Up} {Down} {F3} {F4} "
       "{Ctrl-Left} {Ctrl-Right} {Ctrl-End} {Ctrl-Home} {Ins} {Ins} N{Enter} " +
           std::string(70, 'w'),
       extend_the_dunning_messages},
      {"ReceivablesPrinters", "ARKEEP2.RTM", first_company + "RMOPN{Enter}", "", options + "{F2}"},
      {"ReceivablesInstallation", "ARKEEP2.RTM", second_company + "R{Enter*2}Y{Enter}", "Program Options",
       options},
      {"OrderOptions", "POKEEP.RTM", first_company + "OMO", "Program Options", options},
      {"OrderOptionsForm", "POKEEP.RTM", first_company + "OMOON{Enter}", "MODULE OPTIONS", options + "{F2}"},
      {"OrderInstallation", "POKEEP.RTM", first_company + "O{Enter*2}", "Program Options", options,
       remove_purchase_orders},
      {"OrderPurge", "POKEEP.RTM", first_company + "OMC", "Review each", reports + "Y{Enter} N{Enter}"},
      {"LedgerImport", "IMPORT.RTM", first_company + "GP2", "Point of Sale", importing},
      {"ReceiptsImport", "IMPORT.RTM", first_company + "RP2", "Point of Sale", importing},
      {"InventoryImport", "IMPORT.RTM", first_company + "IP2", "Point of Sale", importing},
      {"PayrollImport", "IMPORT.RTM", first_company + "PP3", "Point of Sale", importing},
      {"Configuration", "CONFIG.RTM", "", "Configuration",
       options + values("T1 B2 COM1 LPT2 9600 027064 ESCP C M") + "C CT1{Enter} E {F2}"},
      {"ConfigurationType", "CONFIG.RTM", "CT1{Enter}", "",
       options + values("T1 B2 COM1 LPT2 9600 027064 ESCP C M") + "C E {F2}"},
      {"SpecialFixes", "MENDER.RTM", "{Enter}01{Enter}", "Select Program",
       "R V C I E H A P L N B {F2}{Enter} {Esc} VPRINT{Enter} CFENN{Enter} APLANER{Enter} B10200{Enter} "
       "IP{Enter}100{Enter}SWING{Enter} IS{Enter}400{Enter}DELIVERY{Enter} LR H4{Enter}11{Enter}95{Enter}" +
           values("01 250 D:\\MOVED")},
      {"GuardedFixes", "MENDER.RTM",
       "{Enter}01{Enter}E" + fixes::support_password(support_key, fixes::employee_counter, 1) + "{Enter}", "",
       "0101{Enter}Y{Enter} {F2}{Enter} H4{Enter}11{Enter}95{Enter} NA{Enter} NAY{Enter} NIY{Enter} "
       "N{Down}{Enter} Y{Enter}",
       write_a_support_key},
      {"CompanyTransfer", "TRANSFER.RTM", "77{Enter}{F9}D:\\OLD{F10}", "",
       companies + "77{Enter}{F9}D:\\OLD{F10}{Enter} {Enter}Y{Enter}" + values("77 D:\\OLD D:\\OLD\\BOOKS"),
       lay_out_a_source},
      {"WorksheetImport", "SHEETIMP.EXE", "t1{Enter}", "Version",
       choosing + "{Enter*4}{End} NAME{Enter} d:{Enter}"},
      {"QueryConfiguration", "KVXCONF.EXE", "t1{Enter}", "",
       choosing + "?{Enter} 1{Enter} 2{Enter} 1B0F{Enter}"},
      {"ProcedureExport", "PORTOUT.EXE", "t1{Enter}", "Version", choosing + "d:{Enter}"},
      {"ProcedureImport", "PORTIN.EXE", "t1{Enter}", "Version", choosing + "d:{Enter}", export_a_procedure},
  };
  return all;
}

}  // namespace qta::test
