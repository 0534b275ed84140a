/*
 * Writes the files of the ledger's next generation from those of the current one, which are only
 * read. write asks before it replaces existing files, then build carries over accounts,
 * transactions, departments, budgets and repeating entries in that order. The control record and
 * the closer are shared by these steps: the closer sees each account before the two earnings
 * accounts are finished, and the control record gathers counts and balances until it is written at
 * the end. A failure to write removes the new files again.
 */
#include "apps/gl/next_generation.h"

#include <cmath>

#include "apps/common/program_switch.h"
#include "apps/gl/account_input.h"
#include "apps/gl/closing_rules.h"
#include "apps/gl/entry_rules.h"
#include "runtime/disks.h"
#include "runtime/messages.h"
#include "runtime/new_table.h"
#include "runtime/stored_records.h"
#include "support/number_picture.h"

namespace qta::gl {
namespace {

constexpr double control_tolerance = 0.5;

std::string comparison(const char* label, double control, double actual, int decimals) {
  return label + (" " + decimal_text(control, decimals)) + "     Actual: " + decimal_text(actual, decimals) +
         "\r";
}

using NewLines = NewTable<GlTransactionRecord>;

// Each file of the new generation is written whole, in bulk, since no other program can open it before the
// switch. The master comes first, and is then open through the server, as the close changes accounts in it.
class NextGeneration {
 public:
  NextGeneration(const Ledger& ledger, const GlOptionsRecord& new_options)
      : old_(ledger),
        rt_(ledger.rt),
        new_period_(new_options.current_period),
        new_(rt_, {ledger.names.path, new_options.gl_generation.str(), ledger.names.company_id},
             open_mode::exclusive),
        control_(READCONTROL(ledger.master)),
        closer_(ledger.options) {}

  // False only when the user declines to overwrite, and then no file has been touched. Errors
  // leave as an exception or end the function.
  bool write() {
    if (!may_overwrite()) return false;
    try {
      build();
    } catch (const DiskFullError&) {
      // The new files are removed first, because abandon_item does not come back here.
      give_up();
      abandon_item(rt_, coded(61));
    } catch (const FileError&) {
      give_up();
      throw;
    }
    return true;
  }

 private:
  // A file that does not exist needs no question, and the first answer other than yes ends the
  // questions.
  bool may_overwrite() {
    const auto agrees = [&](const KeyedFile& file, const Message& message, const char* prompt) {
      return !rt_exists(rt_, file.name) || ask(rt_, message, prompt, false).yes();
    };
    const char* prompt = "03]OVERWRITE (Y/N):<Y002001062>";
    return agrees(new_.master, coded(62), "02]OVERWRITE THE FILE:<Y002301062>") &&
           agrees(new_.transactions, "NEW TRANSACTION FILE GENERATION ALREADY EXISTS", prompt) &&
           agrees(new_.repeating, "NEW REPEATING TRANSACTION FILE ALREADY EXISTS", prompt);
  }

  void build() {
    // The new master does not exist yet, so only the old files can be opened. Once carry_accounts
    // has written it, the set is opened again with it.
    open_files(false);
    carry_accounts();
    open_files(true);
    // Must wait until each account has passed through the closer, and must come before the
    // repeating entries, which post to the new master.
    finish_accounts();
    NewLines lines(rt_, {new_.transactions.name, "NEW TRANSACTION FILE"});
    carry_transactions(lines);
    copy_departments();
    carry_budgets();
    // The lines that these entries generate go into the same new transaction file, behind those
    // carried over, so the file is finished only afterwards.
    carry_repeating_entries(lines);
    lines.finish();
    verify_transactions();
    // Cleared only now, because the generated lines have taken their session numbers from this
    // record. The record is written last, when the checks have settled its counts and balance.
    control_.last_session = 0;
    WRITECONTROL(new_.master, control_);
    rt_closeall(rt_);
  }

  // Nothing uses the new generation yet, and a full disk wants its room back.
  void give_up() {
    try {
      rt_closeall(rt_);
    } catch (const FileError&) {
      // The old generation was only read.
    }
    // Goes through all five files and their indexes, since the failure may have come at any of
    // them; those not yet written are passed over.
    for (const FileEntry& file : new_.all()) {
      for (const std::string& name : {file.name, index_name_of(file.name)}) {
        if (rt_exists(rt_, name)) static_cast<void>(rt_.files().remove(name));
      }
    }
  }

  void open_files(bool with_new_master) {
    std::vector<FileEntry> files = {
        {old_.master.name, "EXISTING CHART OF ACCOUNTS FILE", open_mode::exclusive_read},
        {old_.transactions.name, "EXISTING TRANSACTION FILE", open_mode::exclusive_read},
        {old_.departments.name, "EXISTING DEPARTMENT FILE", open_mode::exclusive_read},
        {old_.budgets.name, "EXISTING BUDGET FILE", open_mode::exclusive_read},
        {old_.repeating.name, "EXISTING REPEATING TRANSACTION FILE", open_mode::exclusive_read}};
    if (with_new_master) files.push_back({new_.master.name, "NEW CHART OF ACCOUNTS FILE", new_.master.mode});
    OPENFILESET(rt_, files);
  }

  void carry_accounts() {
    NewTable<GlMasterRecord> accounts(rt_, {new_.master.name, "NEW CHART OF ACCOUNTS FILE"});
    // The control record goes in ahead of the accounts and without keys. Its contents are
    // provisional: build writes it again when the totals are known.
    accounts.rt_addrec(bytes_of(control_), {});
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L MASTER[M1805KL]WORKING ON:<>");
    Progress progress(rt_, "[H]<C181800!");
    int count = 0;
    double hash = 0;
    for (GlMasterRecord& account : old_.master.scan()) {
      progress.show(account.account_key);
      // Changes the record that was read, before it is added to the new file; the old file keeps
      // its own.
      closer_.close(account);
      accounts.add(account);
      ++count;
      // The hash is the sum of the account keys read as numbers: 100000 and 200050 give 300050.
      hash += leading_number(account.account_key);
    }
    accounts.finish();
    verify_accounts(count, hash);
  }

  void finish_accounts() {
    // Both accounts must exist in the new master: value throws when there is none.
    GlAccount earnings = READACCOUNT(new_.master, old_.options.current_earnings_account()).value();
    closer_.finish_current_earnings(earnings);
    new_.master.rewrite(earnings);
    GlAccount retained = READACCOUNT(new_.master, old_.options.retained_earnings_account()).value();
    closer_.finish_retained_earnings(retained);
    new_.master.rewrite(retained);
  }

  void verify_accounts(int count, double hash) {
    // Brought to 16 bits before the comparison, so that 40000 accounts are compared as -25536. The
    // message shows the full count.
    const auto stored_count = static_cast<std::int16_t>(count);
    // Written as a negated comparison so that a hash that is NaN counts as a mismatch too.
    if (stored_count != control_.account_count ||
        !(std::fabs(control_.account_hash - hash) <= control_tolerance)) {
      rt_message(rt_, comparison("Number Of Accounts - Control:", control_.account_count, count, 0) +
                          comparison("Account Hash Total - Control:", control_.account_hash, hash, 0) +
                          "SYSTEM ERROR DETECTED - TOTALS RESET");
    }
    // Taken over whether or not they agreed, so the new generation starts with the totals of what
    // was really written.
    control_.account_count = stored_count;
    control_.account_hash = hash;
  }

  // A mark that an interrupted deletion left does not come along.
  static GlTransactionRecord unmarked(GlTransactionRecord line) {
    if (line.line_flag == GlTransactionRecord::marked) line.line_flag = ' ';
    return line;
  }

  // In the order in which they lie, so that lines with the same key keep their order.
  void carry_transactions(NewLines& lines) {
    // The new period starts with no lines of its own. The count for the file is cleared only when
    // no detail is carried over, and otherwise goes on from the old control record.
    control_.period_line_count = 0;
    if (old_.options.keep_detail == 'N' || is_year_end(old_.options)) {
      control_.file_line_count = 0;
      return;
    }
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L TRANSACTION[RRS04]WORKING ON:<>");
    Progress progress(rt_, "[H]<A181800!");
    for (const GlTransactionRecord& line : StoredRecords<GlTransactionRecord>(rt_, old_.transactions)) {
      progress.show(line.account_key);
      // Only a marked line is copied: a copy of every line took a twentieth of the close.
      if (line.line_flag == GlTransactionRecord::marked) {
        lines.add(unmarked(line));
      } else {
        lines.add(line);
      }
    }
  }

  void copy_departments() {
    NewTable<GlDepartmentRecord> departments(rt_, {new_.departments.name, "NEW DEPARTMENT FILE"});
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L DEPARTMENT<>");
    for (const GlDepartmentRecord& department : old_.departments.scan()) departments.add(department);
    departments.finish();
  }

  void carry_budgets() {
    NewTable<GlBudgetRecord> budgets(rt_, {new_.budgets.name, "NEW BUDGET FILE"});
    const bool year_end = is_year_end(old_.options);
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L BUDGET<>");
    if (year_end) rt_show(rt_, "[M1801KL]RESETTING NEXT YEAR'S BUDGET FIGURES - WORKING ON:<>");
    Progress progress(rt_, "[H]<C185206!");
    for (GlBudgetRecord& budget : old_.budgets.scan()) {
      // Outside the year end the records are copied as they are. The account is shown only when
      // start_next_budget returns true.
      if (year_end && start_next_budget(budget)) progress.show(budget.account_key);
      budgets.add(budget);
    }
    budgets.finish();
  }

  // A reversing entry has done its work once it is reversed.
  void carry_repeating_entries(NewLines& lines) {
    NewLines repeating(rt_, {new_.repeating.name, "NEW REPEATING TRANSACTION FILE"});
    const bool generates = generates_repeating_entries(old_.options);
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L REPEATING TRANSACTION<>");
    if (generates) rt_show(rt_, "[M1101KL]PROCESSING REPEATING TRANSACTIONS - WORKING ON:<>");
    Progress progress(rt_, "[H]<C114900!");
    for (const GlTransactionRecord& stored : old_.repeating.scan()) {
      const GlTransactionRecord entry = unmarked(stored);
      if (generates) progress.show(entry.account_key);
      // When nothing is to be generated, every entry is kept. An entry whose account is missing
      // was not generated either, so even a reversing one stays for a later period.
      const bool generated = generates && generate(entry, lines);
      if (!generated || entry.source_code != source::reversing) repeating.add(entry);
    }
    repeating.finish();
  }

  bool generate(const GlTransactionRecord& entry, NewLines& lines) {
    // Read from the new master, and anew for each entry, so that two entries for one account add
    // up on its closed balances.
    std::optional<GlAccount> account = READACCOUNT(new_.master, entry.account_key.str());
    if (!account) {
      rt_show(rt_, "[H]<C114900!", entry.account_key);
      rt_message(rt_, coded(2));
      return false;
    }
    // Generated lines carry the day after the old period's end: a period that ends on 31 March
    // gives 1 April.
    const auto date = static_cast<DayNumber>(day_number(old_.period_end_date()) + 1);
    GlTransactionRecord line = generated_line(entry, date, new_period_);
    // Each generated line asks for a session number of its own.
    line.entry_session = control_.next_session();
    lines.add(line);
    post_current(*account, line.amount);
    new_.master.rewrite(*account);
    // Keeps the control record in step with the line just added; verify_transactions compares it
    // with the file afterwards.
    control_.count_lines(1, line.amount);
    return true;
  }

  // What is on the disk, read back as the next period will find it.
  void verify_transactions() {
    // Runs after the file is finished, and reads it from the disk instead of trusting the counts
    // kept while writing.
    rt_show(rt_, "[M1301KL]VERIFYING TRANSACTION FILE - WORKING ON:<>");
    Progress progress(rt_, "[H]<A134200!");
    int count = 0;
    int counted_on_entry = 0;
    double sum = 0;
    for (const GlTransactionRecord& line :
         StoredRecords<GlTransactionRecord>(rt_, {new_.transactions.name, "NEW TRANSACTION FILE"})) {
      progress.show(line.account_key);
      ++count;
      // Lines that are not counted add to the number of lines but not to the sum, as the control
      // balance leaves them out.
      if (!is_counted(line)) continue;
      ++counted_on_entry;
      sum += line.amount;
    }

    // Lines of source "0" enter the count only here, so those of this period are no sign of an error.
    const bool count_agrees =
        control_.file_line_count >= counted_on_entry && control_.file_line_count <= count;
    // With 100 lines in the file, 90 of them counted, a control count from 90 to 100 agrees, while
    // 89 or 101 does not. The negated comparison also catches a sum that is NaN.
    if (!count_agrees || !(std::fabs(control_.system_balance - sum) <= control_tolerance)) {
      rt_message(rt_, comparison("Number Of Transactions - Control:", control_.file_line_count, count, 0) +
                          comparison("Transaction Total      - Control:", control_.system_balance, sum, 2) +
                          "SYSTEM ERROR DETECTED - TOTALS RESET");
      control_.system_balance = sum;
    }
    // Set to the number of lines in the file in either case, whereas the balance is replaced only
    // after a mismatch.
    control_.file_line_count = static_cast<float>(count);
  }

  const Ledger& old_;
  Runtime& rt_;
  std::string new_period_;
  // Only names the new files at first; open_files and the bulk writers do the opening.
  LedgerFiles new_;
  // A working copy of the old master's control record, changed step by step and written only to
  // the new master.
  GlControlRecord control_;
  AccountCloser closer_;
};

}  // namespace

bool write_next_generation(const Ledger& ledger, const GlOptionsRecord& new_options) {
  return NextGeneration(ledger, new_options).write();
}

}  // namespace qta::gl
