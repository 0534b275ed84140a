#include "apps/gl/next_generation.h"

#include <cmath>

#include "apps/gl/account_input.h"
#include "apps/gl/closing_rules.h"
#include "apps/gl/entry_rules.h"
#include "runtime/disks.h"
#include "runtime/messages.h"
#include "support/number_picture.h"

namespace qta::gl {
namespace {

constexpr double control_tolerance = 0.5;

std::string comparison(const char* label, double control, double actual, int decimals) {
  return label + (" " + decimal_text(control, decimals)) + "     Actual: " + decimal_text(actual, decimals) +
         "\r";
}

class NextGeneration {
 public:
  NextGeneration(const Ledger& ledger, const GlOptionsRecord& new_options)
      : old_(ledger),
        rt_(ledger.rt),
        new_period_(new_options.current_period),
        new_(rt_, {ledger.names.path, new_options.gl_generation.str(), ledger.names.company_id},
             open_mode::exclusive),
        control_(READCONTROL(ledger.master)) {}

  bool write() {
    if (!may_overwrite()) return false;
    create_and_open();
    carry_accounts();
    carry_transactions();
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L DEPARTMENT<>");
    for (const GlDepartmentRecord& department : old_.departments.scan()) new_.departments.add(department);
    carry_budgets();
    carry_repeating_entries();
    verify_transactions();
    control_.last_session = 0;
    WRITECONTROL(new_.master, control_);
    rt_closeall(rt_);
    return true;
  }

 private:
  bool may_overwrite() {
    const auto agrees = [&](const KeyedFile& file, const Message& message, const char* prompt) {
      return !rt_exists(rt_, file.name) || ask(rt_, message, prompt, false).yes();
    };
    const char* prompt = "03]OVERWRITE (Y/N):<Y002001062>";
    return agrees(new_.master, coded(62), "02]OVERWRITE THE FILE:<Y002301062>") &&
           agrees(new_.transactions, "NEW TRANSACTION FILE GENERATION ALREADY EXISTS", prompt) &&
           agrees(new_.repeating, "NEW REPEATING TRANSACTION FILE ALREADY EXISTS", prompt);
  }

  void create_and_open() {
    std::vector<FileEntry> files;
    const auto add_pair = [&](const auto& old_file, const auto& new_file, const std::string& kind) {
      new_file.check(new_file.create(), "create");
      files.push_back({old_file.name, "EXISTING " + kind + " FILE", open_mode::exclusive_read});
      files.push_back({new_file.name, "NEW " + kind + " FILE", new_file.mode});
    };
    rt_closeall(rt_);
    add_pair(old_.master, new_.master, "CHART OF ACCOUNTS");
    add_pair(old_.transactions, new_.transactions, "TRANSACTION");
    add_pair(old_.departments, new_.departments, "DEPARTMENT");
    add_pair(old_.budgets, new_.budgets, "BUDGET");
    add_pair(old_.repeating, new_.repeating, "REPEATING TRANSACTION");
    OPENFILESET(rt_, files);
    new_.master.rt_addrec(bytes_of(control_), {});
  }

  void carry_accounts() {
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L MASTER[M1805KL]WORKING ON:<>");
    Progress progress(rt_, "[H]<C181800!");
    AccountCloser closer(old_.options);
    int count = 0;
    double hash = 0;
    for (GlMasterRecord& account : old_.master.scan()) {
      progress.show(account.account_key);
      closer.close(account);
      new_.master.add(account);
      ++count;
      hash += leading_number(account.account_key);
    }

    GlAccount earnings = READACCOUNT(new_.master, old_.options.current_earnings_account()).value();
    closer.finish_current_earnings(earnings);
    new_.master.rewrite(earnings);
    GlAccount retained = READACCOUNT(new_.master, old_.options.retained_earnings_account()).value();
    closer.finish_retained_earnings(retained);
    new_.master.rewrite(retained);
    verify_accounts(count, hash);
  }

  void verify_accounts(int count, double hash) {
    const auto stored_count = static_cast<std::int16_t>(count);
    if (stored_count != control_.account_count ||
        !(std::fabs(control_.account_hash - hash) <= control_tolerance)) {
      rt_message(rt_, comparison("Number Of Accounts - Control:", control_.account_count, count, 0) +
                          comparison("Account Hash Total - Control:", control_.account_hash, hash, 0) +
                          "SYSTEM ERROR DETECTED - TOTALS RESET");
    }
    control_.account_count = stored_count;
    control_.account_hash = hash;
  }

  // A mark that an interrupted deletion left does not come along.
  static GlTransactionRecord unmarked(GlTransactionRecord line) {
    if (line.line_flag == GlTransactionRecord::marked) line.line_flag = ' ';
    return line;
  }

  void carry_transactions() {
    control_.period_line_count = 0;
    if (old_.options.keep_detail == 'N' || is_year_end(old_.options)) {
      control_.file_line_count = 0;
      return;
    }
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L TRANSACTION[RRS04]WORKING ON:<>");
    Progress progress(rt_, "[H]<A181800!");
    for (const GlTransactionRecord& line : old_.transactions.scan()) {
      progress.show(line.account_key);
      new_.transactions.add(unmarked(line));
    }
  }

  void carry_budgets() {
    const bool year_end = is_year_end(old_.options);
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L BUDGET<>");
    if (year_end) rt_show(rt_, "[M1801KL]RESETTING NEXT YEAR'S BUDGET FIGURES - WORKING ON:<>");
    Progress progress(rt_, "[H]<C185206!");
    for (GlBudgetRecord& budget : old_.budgets.scan()) {
      if (year_end && start_next_budget(budget)) progress.show(budget.account_key);
      new_.budgets.add(budget);
    }
  }

  // A reversing entry has done its work once it is reversed.
  void carry_repeating_entries() {
    const bool generates = generates_repeating_entries(old_.options);
    rt_show(rt_, "[M1601KL]PROCESSING FILE...:  G/L REPEATING TRANSACTION<>");
    if (generates) rt_show(rt_, "[M1101KL]PROCESSING REPEATING TRANSACTIONS - WORKING ON:<>");
    Progress progress(rt_, "[H]<C114900!");
    for (const GlTransactionRecord& stored : old_.repeating.scan()) {
      const GlTransactionRecord entry = unmarked(stored);
      if (generates) progress.show(entry.account_key);
      const bool generated = generates && generate(entry);
      if (!generated || entry.source_code != source::reversing) new_.repeating.add(entry);
    }
  }

  bool generate(const GlTransactionRecord& entry) {
    std::optional<GlAccount> account = READACCOUNT(new_.master, entry.account_key.str());
    if (!account) {
      rt_show(rt_, "[H]<C114900!", entry.account_key);
      rt_message(rt_, coded(2));
      return false;
    }
    const auto date = static_cast<DayNumber>(day_number(old_.period_end_date()) + 1);
    GlTransactionRecord line = generated_line(entry, date, new_period_);
    line.entry_session = control_.next_session();
    new_.transactions.add(line);
    post_current(*account, line.amount);
    new_.master.rewrite(*account);
    control_.count_lines(1, line.amount);
    return true;
  }

  void verify_transactions() {
    rt_show(rt_, "[M1301KL]VERIFYING TRANSACTION FILE - WORKING ON:<>");
    Progress progress(rt_, "[H]<A134200!");
    int count = 0;
    int counted_on_entry = 0;
    double sum = 0;
    for (const GlTransactionRecord& line : new_.transactions.scan()) {
      progress.show(line.account_key);
      ++count;
      if (!is_counted(line)) continue;
      ++counted_on_entry;
      sum += line.amount;
    }

    // Lines of source "0" enter the count only here, so those of this period are no sign of an error.
    const bool count_agrees =
        control_.file_line_count >= counted_on_entry && control_.file_line_count <= count;
    if (!count_agrees || !(std::fabs(control_.system_balance - sum) <= control_tolerance)) {
      rt_message(rt_, comparison("Number Of Transactions - Control:", control_.file_line_count, count, 0) +
                          comparison("Transaction Total      - Control:", control_.system_balance, sum, 2) +
                          "SYSTEM ERROR DETECTED - TOTALS RESET");
      control_.system_balance = sum;
    }
    control_.file_line_count = static_cast<float>(count);
  }

  const Ledger& old_;
  Runtime& rt_;
  std::string new_period_;
  LedgerFiles new_;
  GlControlRecord control_;
};

}  // namespace

bool write_next_generation(const Ledger& ledger, const GlOptionsRecord& new_options) {
  return NextGeneration(ledger, new_options).write();
}

}  // namespace qta::gl
