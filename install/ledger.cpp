/*
 * Writes the ledger's option templates and the sample ledgers of companies 01 and 02. A Books
 * value holds one company's ledger in memory: empty_books sets up the chart, keep_books posts the
 * entries and closes the earlier periods, and write_books puts it all into files. Only company 01
 * goes through keep_books; company 02 consolidates it and starts without figures. The control
 * record is kept in step with accounts and lines on the way, so it must be written after them in
 * time, though it stands first in its file.
 */
#include <map>

#include "apps/common/gl_posting.h"
#include "apps/gl/closing_rules.h"
#include "install/data_set.h"
#include "records/gl_options.h"

namespace qta::install {
namespace {

GlOptionsRecord default_options(const Site& site, int account_digits) {
  const TextTables tables = site.tables("system/ledger_options.txt");
  GlOptionsRecord options;
  options.gl_generation = "01";
  options.current_period = "01";
  const TextRow& calendar = tables["options"].at(0);
  options.periods_in_year = calendar["periods"];
  // at() throws if the table lists more period ends than the record has places for.
  for (std::size_t place = 0; const std::string& end : split(calendar["period_ends"], ' ')) {
    options.period_ends.at(place++) = end;
  }
  for (std::size_t place = 0; const TextRow& row : tables["control_accounts"]) {
    const std::string& number = row["account"];
    // Widens a five-digit number by repeating its last digit: with six digits 39999 becomes 399999
    // and 40000 becomes 400000. With five digits nothing is added, and the number is only aligned
    // to the right of the six places.
    options.control_accounts.at(place++) =
        right_aligned(number + std::string(account_digits - 5, number.back()), 6);
  }
  for (std::size_t place = 0; const TextRow& row : tables["sources"])
    options.control_titles.at(place++) = row["name"];
  return options;
}

// The map keeps the accounts in order of their numbers, which is the order write_books adds them
// in. The repeating lines are copies of some that are also in lines.
struct Books {
  GlOptionsRecord options;
  std::map<int, GlMasterRecord> accounts;
  std::vector<GlDepartmentRecord> departments;
  std::vector<GlBudgetRecord> budgets;
  std::vector<GlTransactionRecord> lines;
  std::vector<GlTransactionRecord> repeating;
  GlControlRecord control;
};

// The chart without any figures.
Books empty_books(const Site& site, const TextTables& tables) {
  Books books{default_options(site, 5)};
  books.options.gl_generation = sample_generation;
  books.options.current_period = two_digits(sample_period);
  books.options.fiscal_year = two_digits(site.year);
  for (const TextRow& row : tables["accounts"]) {
    const int number = row.whole("account");
    books.accounts[number] = {Text<6>(account_key_of(number)), Text<25>(row["title"]), row.letter("type")};
    // Accounts numbered below the start of income belong to the balance sheet.
    books.accounts[number].balance_sheet_flag = number < books.options.income_from() ? '1' : ' ';
    books.control.account_count += 1;
    // The hash is the plain sum of the account numbers: 10100 and 20000 give 30100. An account
    // added elsewhere has to be counted in both fields.
    books.control.account_hash += number;
  }
  for (const TextRow& row : tables["departments"])
    books.departments.push_back({Text<2>(row["code"]), Text<25>(row["name"])});
  for (const TextRow& row : tables["budgets"])
    books.budgets.push_back({Text<6>(account_key_of(row.whole("account")))});
  return books;
}

// Posts one side of an entry to its account, the control record and the list of lines together, so
// that the three agree. An account that is not in the chart throws.
void add_line(Books& books, const TextRow& row, int account, double amount) {
  GlTransactionRecord line{Text<6>(account_key_of(account)), Text<25>(row["description"]),
                           Text<8>(row["reference"]), row.letter("source")};
  line.entry_date = row.date("date");
  line.amount = amount;
  // The same session that keep_books enters as the last one.
  line.entry_session = 1;
  line.posting_period = line.entry_period = Text<2>(row["date"]);
  post_current(books.accounts.at(account), amount);
  books.control.count_lines(1, amount);
  books.lines.push_back(line);
  const bool repeats = line.source_code == source::repeating || line.source_code == source::reversing;
  // Only the lines of the period that is still open are kept for repeating or reversing; those of
  // closed periods are not.
  if (repeats && leading_number(line.entry_period) == sample_period) books.repeating.push_back(line);
}

void close_period(Books& books, int period) {
  // A copy, because the books already stand at sample_period while the earlier periods are being
  // closed.
  GlOptionsRecord options = books.options;
  options.current_period = two_digits(period);
  gl::AccountCloser closer(options);
  for (auto& [number, account] : books.accounts) closer.close(account);
  // Needs the closer to have seen all the accounts, so it follows the loop.
  closer.finish_current_earnings(books.accounts.at(leading_number(options.current_earnings_account())));
  books.control.period_line_count = 0;
}

void keep_books(Books& books, const TextTables& tables) {
  for (const TextRow& row : tables["accounts"]) {
    GlMasterRecord& account = books.accounts.at(row.whole("account"));
    // The opening balances have to be in place before the first line is posted.
    account.balance = row.number("opening");
    account.year_end_balance = account.balance;
  }
  for (int period = 1; period <= sample_period; ++period) {
    for (const TextRow& row : tables["entries"]) {
      // The number at the front of the date is the period. The table is read once for each period,
      // so its rows need not be in order.
      if (leading_number(row["date"]) != period) continue;
      // Each entry makes two lines that cancel out: an amount of 250 is posted as 250 to the debit
      // account and as -250 to the credit account.
      add_line(books, row, row.whole("debit"), row.number("amount"));
      add_line(books, row, row.whole("credit"), -row.number("amount"));
    }
    // The last period stays open: with a sample_period of 3, periods 1 and 2 are closed.
    if (period < sample_period) close_period(books, period);
  }
  books.control.last_session = 1;

  for (std::size_t place = 0; const TextRow& row : tables["budgets"]) {
    // empty_books made the budgets from the same table in the same order, so the row's place finds
    // its record.
    GlBudgetRecord& budget = books.budgets.at(place++);
    budget.budget_this_year.add(1, books.options.period_count(), row.number("this_year"));
    budget.budget_next_year.add(1, books.options.period_count(), row.number("next_year"));
    budget.budget_total = budget.budget_this_year.sum();
  }
}

void write_books(const Site& site, const std::string& company_id, const Books& books) {
  const GlFileNames names{site.data_path(company_id, Module::gl), sample_generation, company_id};
  const Table<GlMasterRecord> master = site.create<GlMasterRecord>(names.master());
  // The control record comes before the accounts and has no key.
  master.rt_addrec(bytes_of(books.control), {});
  for (const auto& [number, account] : books.accounts) master.add(account);
  site.write_keyed_file(names.transactions(), books.lines);
  site.write_keyed_file(names.departments(), books.departments);
  site.write_keyed_file(names.budget(), books.budgets);
  site.write_keyed_file(names.repeating(), books.repeating);
  site.write_keyed_file(options_file_name(names.path, Module::gl, company_id), std::vector{books.options});
}

void write_payables_journal(const Site& site, const TextTables& tables) {
  std::vector<JournalXferRecord> journal;
  for (const TextRow& row : tables["payables_journal"]) {
    JournalXferRecord& line = journal.emplace_back();
    line.account_key = account_key_of(row.whole("account"));
    line.source_code = row.letter("source");
    line.reference = row["reference"];
    line.entry_date = row.date("date");
    line.description = row["description"];
    line.amount = row.number("amount");
  }
  site.write_keyed_file(site.data_path("01", Module::ap) + "AP" + two_digits(sample_period) + "X.D01",
                        journal);
}

}  // namespace

void install_ledger(const Site& site) {
  // Gives GLCOMP5.D@@ and GLCOMP6.D@@, one template for each length of account number.
  for (int digits : {5, 6}) {
    site.write_keyed_file("GLCOMP" + std::to_string(digits) + ".D@@",
                          std::vector{default_options(site, digits)});
  }

  const TextTables tables = site.tables("sample/ledger.txt");
  Books trading = empty_books(site, tables);
  trading.options.transfer_flags = "NYNN";
  keep_books(trading, tables);
  write_books(site, "01", trading);
  write_payables_journal(site, tables);

  // The same chart as company 01, but no opening balances and no entries.
  Books parent = empty_books(site, tables);
  parent.options.consolidates = 'Y';
  parent.options.consolidated[0] = "01";
  write_books(site, "02", parent);
}

}  // namespace qta::install
