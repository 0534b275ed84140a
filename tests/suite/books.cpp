/*
 * Loads a company's ledger into memory and checks its totals against its lines. The options are
 * read first, because the generation in them is part of the names of the other files. The records
 * are a snapshot from construction, while faults() reads the keyed pairs from the disk again for
 * the structure check. A test that changes the ledger therefore needs a new Books to see the
 * result.
 */
#include "tests/suite/books.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "apps/common/ledger_session.h"
#include "tests/harness/keyed_file_checker.h"

namespace qta::test {

std::string in_program_directory(std::string dos_name) {
  std::replace(dos_name.begin(), dos_name.end(), '\\', '/');
  return "C/QTA/" + dos_name;
}

Books::Books(const Home& its_home, const std::string& company_id)
    : home(its_home),
      options(record_of<GlOptionsRecord>(home, company_id + "GLDATA\\GLCOMP.D" + company_id, "GL")),
      names{company_id + "GLDATA\\", options.gl_generation.str(), company_id},
      accounts(records_of<GlMasterRecord>(home, names.master())),
      lines(records_of<GlTransactionRecord>(home, names.transactions())),
      repeating(records_of<GlTransactionRecord>(home, names.repeating())) {
  with_files(home,
             [&](Runtime& rt) { control = READCONTROL(open_table<GlMasterRecord>(rt, names.master())); });
}

const GlMasterRecord& Books::account(int number) const {
  const auto has_number = [&](const GlMasterRecord& each) {
    return leading_number(each.account_key) == number;
  };
  // If no account has the number, the index equals the size and at() throws instead of reading
  // past the end.
  return accounts.at(std::find_if(accounts.begin(), accounts.end(), has_number) - accounts.begin());
}

std::vector<std::string> Books::faults() const {
  std::vector<std::string> found;
  for (const std::string& name : {names.master(), names.transactions(), names.repeating()}) {
    for (const std::string& fault :
         keyed_file_faults(read_keyed_pair(home.path(in_program_directory(name))))) {
      found.push_back(name + ": " + fault);
    }
  }
  // The amounts are doubles, so a difference up to 0.004 passes as rounding, while one of a cent,
  // 0.01, is reported.
  const auto compare = [&](const std::string& what, double stored, double actual) {
    if (std::fabs(stored - actual) > 0.004)
      found.push_back(what + " " + std::to_string(stored) + " for " + std::to_string(actual));
  };

  std::map<std::string, double> activity;
  double count = 0, balance = 0, hash = 0;
  for (const GlTransactionRecord& line : lines) {
    if (line.source_code == source::prior_amounts) continue;
    ++count;
    balance += line.amount;
    // Lines of other periods, and those with source 9, B or N, still count in the line count and
    // the balance above, but not in an account's activity.
    if (line.entry_period == options.current_period && !contains("9BN", {&line.source_code, 1})) {
      activity[line.account_key.str()] += line.amount;
    }
  }
  for (const GlMasterRecord& each : accounts) {
    hash += leading_number(each.account_key);
    // An account without such lines gets a new entry of 0 here, so its stored activity must be 0
    // as well.
    compare("activity of " + each.account_key.str(), each.current_activity, activity[each.account_key.str()]);
  }
  compare("line count", control.file_line_count, count);
  compare("system balance", control.system_balance, balance);
  compare("account count", control.account_count, accounts.size());
  compare("account hash", control.account_hash, hash);
  return found;
}

}  // namespace qta::test
