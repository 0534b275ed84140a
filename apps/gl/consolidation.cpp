/*
 * Rebuilds the consolidation company's chart and budgets as the sum of the companies listed in its
 * options. GLCONS takes the exclusive hold, asks for a printer and a confirmation, and then has a
 * Consolidation do the work. That clears the ledger, opens the companies one after another, adds
 * their accounts and budgets, and stores the new system balance, all within one file change. A
 * company that cannot be read is reported through a thrown Problem, and the run goes on unless the
 * shared files themselves failed.
 */
#include <cmath>

#include "apps/common/company_file.h"
#include "apps/common/file_change.h"
#include "apps/common/program_switch.h"
#include "apps/common/semaphores.h"
#include "apps/gl/functions.h"
#include "apps/gl/report_parts.h"
#include "runtime/disks.h"

namespace qta::gl {
namespace {

const std::string report_amount = "#########.##-";

// Keeps the six fields that identify the account and gives the rest their default values. The
// values are listed by position, so they must stay in the order in which the record declares them.
void clear_amounts(GlMasterRecord& account) {
  account = {account.account_key,   account.account_title, account.account_type,
             account.account_type2, account.account_link,  account.balance_sheet_flag};
}

// Leaves the key, title and types of the sum alone. An amount added to the record has to be named
// here too, or it stays at zero after clear_amounts.
void add_amounts(GlMasterRecord& sum, const GlMasterRecord& account) {
  for (auto figure : {&GlMasterRecord::current_activity, &GlMasterRecord::balance,
                      &GlMasterRecord::prior_year_balance, &GlMasterRecord::year_end_balance,
                      &GlMasterRecord::noncurrent_activity, &GlMasterRecord::prior_adjustments}) {
    sum.*figure += account.*figure;
  }
  sum.this_year.add(account.this_year);
  sum.last_year.add(account.last_year);
}

// Keeps every other station out of every ledger for the length of a scope. The take gives up the shared hold
// that the main menu took for this station, and the release leaves the slot empty until the main menu takes
// it again.
class LedgersAlone {
 public:
  explicit LedgersAlone(Runtime& rt) : rt_(rt) {
    create_semaphore_file(rt, consolidation_semaphore);
    const Semaphore result = SEMEXCLUSIVE(rt, consolidation_semaphore, rt.common.hand_over.sem_glcons);
    // A refused hold gives code 86, any other failure 85.
    if (result != Semaphore::taken) abandon_item(rt, coded(result == Semaphore::refused ? 86 : 85));
  }
  ~LedgersAlone() { SEMRELEASE(rt_, rt_.common.hand_over.sem_glcons); }

 private:
  Runtime& rt_;
};

// Why a company is left out, as the report puts it.
struct Problem {
  std::string text;
  // Stops the loop over the companies, but not the run: what was added before is still balanced
  // and committed.
  bool ends_run = false;
};

// Members are initialised in the order of their declaration, so rt_ must stay ahead of companies_
// and report_, which are built from it.
class Consolidation {
 public:
  Consolidation(const Ledger& ledger, const ReportDestination& destination)
      : ledger_(ledger),
        rt_(ledger.rt),
        companies_(company_table(rt_, "QTVX Company File")),
        report_(rt_, destination, {.title = "Consolidate Companies Control Report", .width = 132}) {}

  // The whole consolidation is one change: a kill or a power cut never leaves the amounts half summed. Its
  // report waits for the change, so that a printer's question never holds it up.
  void run() {
    FileChange change(rt_);
    report_.hold();
    clear_ledger();
    rt_show(rt_, "[M1001KL]WORKING ON COMPANY:<>");
    for (const Text<2>& company_id : ledger_.options.consolidated) {
      if (!company_id.blank() && !consolidate(company_id.str())) break;
    }
    // The last set opened was a company's and may lack the ledger's master, so the ledger's own
    // files are opened again before the control record is read.
    OPENGLFILES(ledger_);
    GlControlRecord control = READCONTROL(ledger_.master);
    // Replaces the old balance instead of adding to it, as the accounts were cleared and summed
    // afresh.
    control.system_balance = total_;
    WRITECONTROL(ledger_.master, control);
    change.commit();
    report_.release();
    // Sums of doubles leave tiny remainders, so the total is not compared with zero. The wait for
    // a key comes after the commit and therefore does not keep the change open.
    if (std::fabs(total_) > half_cent) warn_of_imbalance();
  }

  void finish_report() { end_report(report_); }

 private:
  // Accounts that no listed company uses stay at zero afterwards. Running the consolidation again
  // therefore gives the same sums and does not double them.
  void clear_ledger() {
    rt_show(rt_, "[M1001KL]CLEARING MASTER CHART...<>");
    for (GlAccount& account : ledger_.master.scan()) {
      clear_amounts(account);
      ledger_.master.rewrite(account);
    }
    for (Row<GlBudgetRecord>& budget : ledger_.budgets.scan()) {
      budget.record() = {budget.account_key};
      ledger_.budgets.rewrite(budget);
    }
  }

  // False when the run cannot go on.
  bool consolidate(const std::string& id) {
    rt_show(rt_, "[H]<A102200!", id);
    report_.print_detail("");
    report_.print(" *** COMPANY ID: " + id + " ***");
    report_.print();
    try {
      // A missing account just withholds the message of success. The company's other accounts stay
      // added and the run goes on.
      if (add_accounts(open_company(id))) {
        report_.print_detail("ALL ACCOUNTS FOR THIS COMPANY WERE SUCCESSFULLY CONSOLIDATED.");
        report_.print();
      }
      return true;
    } catch (const Problem& problem) {
      // Problems come from open_company, before add_accounts starts, so a company reported here
      // has added nothing.
      report_.print_detail(problem.text);
      return !problem.ends_run;
    }
  }

  // The company file and this company's options come first in every set.
  void open(const std::string& id, std::vector<FileEntry> files) {
    // Slots count from 1 in this order, so the company file is 1, the ledger's options 2, and the
    // files given by the caller begin at 3. The tests on the slot below depend on it.
    files.insert(files.begin(), {companies_, ledger_.options_file(open_mode::shared_read)});
    const std::optional<OpenFailure> failure = rt_openfiles(rt_, files);
    if (!failure) return;
    // These two files are needed for the next company as well, so trying further would fail in the
    // same way.
    if (failure->slot <= 2)
      throw Problem{"CONSOLIDATION PROGRAM ABORTED.  ERROR ENCOUNTERED REOPENING DATA FILES.", true};
    // Slot 3 is the company's own options file. In use there, it is reported as held by another
    // operator; a failure of its master, slot 5, gets the general message.
    throw Problem{"COMPANY " + id + " NOT CONSOLIDATED.  " +
                  (failure->in_use() && failure->slot == 3 ? "DATA FILES IN USE BY ANOTHER OPERATOR."
                                                           : "ERROR ENCOUNTERED OPENING DATA FILES.")};
  }

  // Works in three openings, because each set tells where the next one lies: the company record
  // gives the path to the options, and the options give the generation that names the master and
  // budget files. The last set stays open for add_accounts.
  LedgerFiles open_company(const std::string& id) {
    // Its own amounts, which already hold the companies before it in the list, would be added to themselves.
    if (id == rt_.common.company_id)
      throw Problem{"COMPANY " + id + " NOT CONSOLIDATED.  IT IS THE CONSOLIDATION COMPANY."};
    open(id, {});
    const auto company = companies_.find(id);
    if (!company) throw Problem{"COMPANY FILE RECORD NOT FOUND FOR " + id};

    const std::string path = company->path(Module::gl);
    const Table<GlOptionsRecord> options_file(rt_, options_file_name(path, Module::gl, id),
                                              "General Ledger Options File for " + id);
    open(id, {options_file});
    const auto options = options_file.find("GL");
    if (!options) throw Problem{"OPTIONS FILE NOT FOUND FOR " + id};

    const LedgerFiles files(rt_, {path, options->gl_generation.str(), id}, open_mode::shared_read);
    if (!rt_exists(rt_, files.master.name)) throw Problem{"CHART OF ACCOUNTS NOT FOUND FOR " + id};
    if (!rt_exists(rt_, files.budgets.name)) throw Problem{"BUDGET FILE NOT FOUND FOR " + id};
    // The ledger's master and budgets belong to this set because they are read and rewritten while
    // the company's accounts are scanned.
    open(id, {options_file, ledger_.master, files.master, ledger_.budgets, files.budgets});
    if (files.master.empty()) throw Problem{"CHART OF ACCOUNTS FOR " + id + " IS EMPTY"};
    return files;
  }

  // Whether every account was found.
  bool add_accounts(const LedgerFiles& company) {
    rt_show(rt_, "[M1201KL]WORKING ON ACCOUNT:<>");
    Progress progress(rt_, "[H]<A122200!");
    bool clean = true;
    for (const GlMasterRecord& account : company.master.scan()) {
      if (!account.takes_postings()) continue;
      progress.show(account.account_key);
      // The budget is added just when the account was found, so a budget never enters the sums
      // without its account.
      if (!add_account(account)) {
        clean = false;
      } else if (const auto budget = company.budgets.find(account.account_key)) {
        add_budget(*budget);
      }
    }
    return clean;
  }

  // Looks up the account of the same number in the consolidated chart. When there is none, the
  // amounts go to the report instead of the sums, so that the user can see what is missing.
  bool add_account(const GlMasterRecord& account) {
    std::optional<GlAccount> sum = ledger_.master.find(GlMasterRecord::posting_key(account.account_key));
    if (!sum) {
      Line line;
      line.text("ACCOUNT NUMBER " + account.account_key.str() + " NOT FOUND    ");
      line.number("CURRENT ACTIVITY " + report_amount, account.current_activity);
      report_.print_detail(line.number("   BEGINNING BALANCE " + report_amount, account.balance));
      return false;
    }
    add_amounts(*sum, account);
    ledger_.master.rewrite(*sum);
    // Counts just what was added. If a company holds 500 and -500 and the second account is not
    // found, the total ends at 500 and the warning of imbalance follows.
    total_ += account.current_activity + account.balance;
    return true;
  }

  // A missing budget record is a warning only: it does not make add_accounts return false.
  void add_budget(const GlBudgetRecord& budget) {
    if (auto sum = ledger_.budgets.find(budget.account_key)) {
      sum->budget_this_year.add(budget.budget_this_year);
      ledger_.budgets.rewrite(*sum);
    } else {
      report_.print_detail("WARNING - BUDGET RECORD NOT FOUND FOR ACCOUNT " + budget.account_key.str() +
                           " IN CONS. MASTER FILE");
    }
  }

  void warn_of_imbalance() {
    report_.print_detail(format_number("WARNING - FILE IS OUT OF BALANCE BY " + report_amount, total_));
    report_.print();
    rt_show(rt_, "[M2001KL]WARNING - FILE IS OUT OF BALANCE BY              PRESS 'ENTER'[H]<Q003712!",
            total_);
    wait_at(rt_, "<I206501>");
  }

  const Ledger& ledger_;
  Runtime& rt_;
  Table<CompanyRecord> companies_;
  Report report_;
  double total_ = 0;
};

}  // namespace

// The hold is taken before the questions and, being the first local with a destructor that
// matters, is released last, after the report has ended. Leaving at the printer question returns
// the last key, and any answer but yes returns F10; in both cases no amount has been touched.
Key GLCONS(const Ledger& ledger) {
  Runtime& rt = ledger.rt;
  if (ledger.options.consolidates == 'N') abandon_item(rt, coded(27));
  const LedgersAlone alone(rt);
  const std::optional<ReportDestination> destination = rt_rptdest(rt, "[M0301L]", ledger.report_printers[0]);
  if (!destination) return rt.common.last_key;

  Answer go_on;
  // Asks again until there is an accepted answer or the user leaves.
  while (!go_on.accepted() && !go_on.leaves())
    go_on = ask(rt, coded(26), "03KH]CONTINUE (Y/N):<Y{  0}001901063>", false);
  if (!go_on.yes()) return key::f10;

  Consolidation consolidation(ledger, *destination);
  const auto work = [&] {
    consolidation.run();
    return key::enter;
  };
  // The report is finished through with_report_end rather than in run(), whose work is the change
  // to the files.
  return with_report_end(work, [&] { consolidation.finish_report(); });
}

}  // namespace qta::gl
