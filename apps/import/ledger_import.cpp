#include "apps/import/ledger_import.h"

#include <map>

#include "apps/common/ledger_session.h"
#include "apps/import/import_frame.h"
#include "apps/import/ledger_report.h"
#include "apps/import/ledger_rules.h"
#include "apps/import/next_period_file.h"
#include "apps/import/outside_values.h"
#include "runtime/frame.h"
#include "support/rounding.h"

namespace qta::imports {
namespace {

const std::string write_up_code = "JX";
const std::string moved_action = "*** INVALID DATE - NOT TRANSFERRED ***";

// The write-up add-on names its transfer file itself, and its lines may belong to earlier periods.
bool serves_write_up(const Runtime& rt, LedgerLoader loader) {
  return loader == LedgerLoader::with_prior_periods && rt.common.hand_over.addon_code == write_up_code;
}

struct LedgerFiles {
  Table<GlOptionsRecord> options;
  Table<GlMasterRecord> master;
  Table<GlTransactionRecord> transactions;
  TransferFile transfer;
  NextPeriodFile next;
};

void PLEASENOTE(Runtime& rt, const std::string& text) {
  const Window window(rt, "101014062374< *** PLEASE NOTE *** >");
  wait_at(rt, "[W10M0203]" + text + "[BM0803]Press " + enter_symbol + " to continue...<I000001>");
}

// The posting of the open files' lines, with its screen and its report.
class LedgerPosting {
 public:
  LedgerPosting(const LedgerFiles& files, const LedgerRules& rules, const TransferHeader& header,
                const ReportDestination& destination, const std::string& add_on_name)
      : rt_(files.master.runtime()),
        files_(files),
        rules_(rules),
        run_(files.transfer, header, [this](const FileError& error) { tell_of(error); }),
        // A run that finishes an interrupted one completes its batch.
        session_(files.master, files.transactions, run_.earlier_session()),
        report_(rt_, destination, add_on_name, session_.number()) {
    run_.hold_report(report_);
    run_.on_group_end([this](bool made) {
      totals_.add_group(group_, made);
      group_ = {};
      show_totals();
    });
  }

  void run() {
    rt_show(rt_, "[M1028L]Amounts Transferred[M1121]Debits[M1149]Credits[M1217]" + std::string(21, '\xC4') +
                     '\xC2' + std::string(21, '\xC4') + "[M1338]\xB3<>");
    post_lines();
    run_.end_items();
    show_totals();
    if (totals_.found_nothing())
      rt_message(rt_, "There were no transactions found to transfer to General Ledger.");
    report_.print_totals(totals_, run_, files_.next.name);
    if (totals_.moved > 0) {
      files_.next.XFERCOUNT(totals_.moved);
      PLEASENOTE(
          rt_,
          "Transactions were found for dates which post-date the current [R]  fiscal period.  These "
          "transactions were placed into a transfer[R]  file for the next fiscal period.  Please refer "
          "to your control[R]  report to obtain a list of these transactions.");
    }
    run_.finish(report_);
  }

 private:
  void post_lines() {
    Progress progress(rt_, "");
    for (RecordPosition number = first_data_record;; ++number) {
      std::optional<GlTransferRecord> line = files_.transfer.rt_readnum<GlTransferRecord>(number);
      if (!line) break;
      if (progress.due()) {
        rt_show(rt_, "[M0717L]Processing transactions for account #: <A000006!", line->line_account);
        show_totals();
      }
      if (is_real_amount(line->line_amount)) line->line_amount = round_to_cents(line->line_amount);
      // The entry that the line makes, for the report and for the posting alike.
      const GlTransactionRecord entry = rules_.entry_of(*line);
      const std::string action = transfer(number, *line, entry);
      report_.print_line(entry, line->line_date, action);
    }
    if (files_.transfer.ends_in_short_record()) report_.print_action(totals_.count(Outcome::incomplete));
  }

  // The answers of this and the next functions are the action for the report.
  std::string transfer(RecordPosition number, const GlTransferRecord& line,
                       const GlTransactionRecord& entry) {
    if (line.line_posted == 'Y') return totals_.count(Outcome::transferred_earlier, line.line_amount);
    if (std::string objection = rules_.objection(line); !objection.empty()) return totals_.refuse(objection);
    const TransferRun::Item item = run_.item(number, bytes_of(line));
    if (rules_.moves(line)) return move(item, line);
    if (const auto earlier = run_.earlier_outcome(item)) return totals_.count(*earlier, line.line_amount);
    return post(item, number, line, entry);
  }

  std::string move(const TransferRun::Item& item, const GlTransferRecord& line) {
    if (run_.earlier_outcome(item)) {
      ++totals_.moved;
      return totals_.refuse(moved_action);
    }
    const Outcome outcome = run_.post(item, [&] { files_.next.XFERPUT(line); });
    if (outcome == Outcome::not_written) return totals_.count(outcome);
    ++group_.moved;
    return group_.refuse(moved_action);
  }

  std::string post(const TransferRun::Item& item, RecordPosition number, const GlTransferRecord& line,
                   const GlTransactionRecord& entry) {
    std::optional<GlAccount> account = posting_account(line.line_account.str());
    if (!account) return totals_.refuse("*** ACCOUNT ERROR - NOT TRANSFERRED ***");
    const bool changes_earnings = rules_.post(*account, line);
    std::vector<GlAccount> accounts{*account};
    if (changes_earnings) {
      auto earnings = posting_account(rules_.options.retained_earnings_account());
      if (!earnings) return totals_.refuse("*** NO EARNINGS ACCT - NOT TRANSFERRED ***");
      adjust_retained_earnings(*earnings, line.line_amount, rules_.options.period_no());
      accounts.push_back(*earnings);
    }

    const Outcome outcome = run_.post(item, [&] {
      session_.post({{files_.transactions, entry, entry.keys_without_reference()}}, accounts);
      run_.keep_session(session_.number());
      mark_posted(number, line);
    });
    if (outcome != Outcome::transferred) return totals_.count(outcome, line.line_amount);
    for (const GlAccount& posted : accounts)
      account_positions_.emplace(posted.keys().front(), posted.position);
    return group_.count(outcome, line.line_amount);
  }

  // The account that takes the postings of that number, as the master holds it now. One that a line of the
  // run has posted to is read at its place, and its key is not searched for in the index again: the G/L
  // options file, which the import holds for itself, keeps out every program that removes an account or
  // changes its key, so the record stays where it was found. Within the group going on, the group holds it
  // back and writes it as the group ends.
  std::optional<GlAccount> posting_account(const std::string& account_key) const {
    const std::string key = GlMasterRecord::posting_key(account_key);
    if (const auto posted = account_positions_.find(key); posted != account_positions_.end()) {
      GlAccount account = files_.master.fetch(posted->second);
      if (account.keys().front() == key) return account;
    }
    return files_.master.find(key);
  }

  // Within the line's change: the mark stands only once the line is posted, and a line marked outside its
  // group, as the last one of a group would be, would have the journal checkpointed for every group.
  void mark_posted(RecordPosition number, GlTransferRecord line) {
    line.line_posted = 'Y';
    files_.transfer.rt_writenum(number, line);
  }

  // A full disk fails every line, so Esc spares the user the rest of the messages.
  void tell_of(const FileError& error) {
    if (silenced_) return;
    silenced_ = rt_message(rt_, write_failure_text(error)).key == key::escape;
  }

  void show_totals() const { rt_show(rt_, "<Q131714Q134614!", totals_.debits, totals_.credits); }

  Runtime& rt_;
  const LedgerFiles& files_;
  const LedgerRules& rules_;
  TransferRun run_;
  LedgerSession session_;
  LedgerReport report_;
  LedgerTotals totals_;  // of what is on the disk
  LedgerTotals group_;   // of the lines of the group that is not yet
  // The accounts that the run has posted to, by key, and the positions of their records.
  std::map<std::string, RecordPosition> account_positions_;
  bool silenced_ = false;
};

bool moves_post_dated_lines(Runtime& rt, const FileOpener& opener) {
  const PlainFile file(rt, import_parameter_file_name, "file named IMPORT.PAR");
  opener.open({file});
  rt_closeall(rt);
  const auto records = require(read_records<ImportParamRecord>(rt, file.name), "read " + file.name);
  const auto parameters = parameters_of(records, rt.common.hand_over.addon_code, code_of(Module::gl));
  return parameters && parameters->xfer_flag == 'Y';
}

Table<GlOptionsRecord> options_table(Runtime& rt) {
  return {rt, options_file_name(rt.common.company_rec.path(Module::gl), Module::gl, rt.common.company_id),
          "General Ledger Module Options file", open_mode::exclusive};
}

LedgerRules read_rules(Runtime& rt, const FileOpener& opener, LedgerLoader loader) {
  const bool moves = moves_post_dated_lines(rt, opener);
  opener.company("Company file for " + rt.common.company_id);
  const std::string unreadable = "Error reading G/L Options file.";
  const GlOptionsRecord options = opener.options(options_table(rt), Module::gl, unreadable);
  if (!options.has_valid_periods()) abandon_opening(rt, unreadable);
  return {.options = options,
          .source_code = rt.common.hand_over.addon_flag,
          .moves_post_dated = moves,
          .marks_prior_periods = loader == LedgerLoader::with_prior_periods,
          .posts_to_line_period = serves_write_up(rt, loader),
          .period_end = PERIODDATE(options, rt.common.work_date),
          .year_start = FYSTART(options, rt.common.work_date)};
}

LedgerFiles ledger_files(Runtime& rt, const GlOptionsRecord& options, bool write_up) {
  const CommonBlock& common = rt.common;
  const GlFileNames names{common.company_rec.path(Module::gl), options.gl_generation.str(),
                          common.company_id};
  const auto name_for = [&](std::string_view period) {
    return GlTransferRecord::file_name(common.hand_over.addon_code.str(), period, common.company_id);
  };
  const std::string name = write_up ? trimmed(common.hand_over.title_text) : name_for(options.current_period);
  return {.options = options_table(rt),
          .master = {rt, names.master(), "General Ledger Master file"},
          .transactions = {rt, names.transactions(), "General Ledger Transaction file"},
          .transfer = {rt, write_up ? "" : names.path, name, "Transfer file named " + name,
                       sizeof(GlTransferRecord)},
          .next = {rt, names.path, name_for(two_digits(next_period(options)))}};
}

void import_lines(Runtime& rt, LedgerLoader loader) {
  const bool write_up = serves_write_up(rt, loader);
  rt_show(rt, "[M1702KL]Opening the General Ledger data files...Please Wait<>");
  const FileOpener opener(rt, Module::gl);
  const std::string add_on_name = write_up ? "Jexmoor" : opener.add_on_name();
  const LedgerRules rules = read_rules(rt, opener, loader);

  LedgerFiles files = ledger_files(rt, rules.options, write_up);
  end_if_transferred_before(files.transfer);
  files.next.OPENNEXTXFER();
  std::vector<FileEntry> entries{files.options, files.master, files.transactions, files.transfer};
  if (!write_up || rules.moves_post_dated) entries.push_back(files.next);
  opener.open(entries);

  const TransferHeader header =
      CHKXFERFILE(files.transfer, write_up ? HeaderCheck::any_name : HeaderCheck::full);
  const ReportDestination destination = ask_destination(rt, rules.options.report_destination);
  show_processing(rt, add_on_name);
  LedgerPosting(files, rules, header, destination, add_on_name).run();
  files.next.delete_when_unused(loader == LedgerLoader::current_period);
}

[[noreturn]] void EXITIMPORT(Runtime& rt, LedgerLoader loader) {
  if (!serves_write_up(rt, loader)) return_to_selector(rt);
  rt.common.hand_over.entry_flag = 'N';
  rt_putblock(rt);
  rt_chain(rt, "JXBRIDGE.RTM");
}

}  // namespace

int run_ledger_import(Station& station, LedgerLoader loader) {
  return run_import(
      station, [loader](Runtime& rt) { import_lines(rt, loader); },
      [loader](Runtime& rt) { EXITIMPORT(rt, loader); });
}

}  // namespace qta::imports
