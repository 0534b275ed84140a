#include <array>

#include "apps/utility/fixes/deletion_dialogue.h"
#include "apps/utility/fixes/deletions.h"
#include "apps/utility/fixes/removal.h"
#include "apps/utility/fixes/repairs.h"
#include "apps/utility/fixes/support_password.h"
#include "records/payroll_records.h"

namespace qta::fixes {
namespace {

using enum Removal::Match;
using enum Removal::Record;

struct PayrollFiles {
  explicit PayrollFiles(const Workbench& bench)
      : employees(bench.file(bench.names(EmployeeRecord::piece), "Payroll Employee File for ")),
        transactions(bench.file(bench.names.without_generation(payroll_transactions_piece),
                                "Payroll Transaction File for ")) {}

  KeyedFile employees, transactions;
};

std::vector<Removal> removals(const PayrollFiles& files, const std::string& number, bool uses_departments) {
  const std::string further_records = uses_departments ? number : number.substr(2);
  return {
      {files.transactions, number + "0", prefix, kept},
      {files.transactions, number + "1", prefix, kept},
      {files.employees, further_records + "1", whole_key, freed},
      {files.employees, further_records + "2", whole_key, freed},
      {files.employees, number + "0", whole_key, kept, keys_of<EmployeeRecord>},
  };
}

struct DateQuestion {
  const char* prompt;
  int highest;
  const char* refusal;
  Int16 PayrollHeaderRecord::*field;
};

constexpr std::array<DateQuestion, 3> date_questions = {{
    {"[M0501KL]ENTER CURRENT QUARTER....<N002702008>", 4, "Invalid quarter ... please reenter",
     &PayrollHeaderRecord::current_quarter},
    {"[M0601KL]ENTER CURRENT MONTH......<N002702008>", 12, "Invalid month ... please reenter",
     &PayrollHeaderRecord::current_month},
    {"[M0701KL]ENTER CURRENT YEAR.......<N002702008>", 99, "Invalid year ... please reenter",
     &PayrollHeaderRecord::current_year},
}};

// False when the user goes back from the first question.
bool ask_date(Runtime& rt, PayrollHeaderRecord& header) {
  for (std::size_t place = 0; place < date_questions.size();) {
    const DateQuestion& question = date_questions[place];
    int value = 0;
    if (!rt_inputint(rt, question.prompt, value).accepted()) {
      if (place-- == 0) return false;
    } else if (value < 1 || value > question.highest) {
      rt_message(rt, question.refusal);
    } else {
      header.*question.field = static_cast<std::int16_t>(value);
      ++place;
    }
  }
  return true;
}

}  // namespace

void delete_employee(Workbench& bench) {
  bench.may_delete_employees = bench.may_delete_employees || passes_guard(bench.rt, employee_counter);
  const PayrollFiles files(bench);
  if (!bench.may_delete_employees || !bench.open({files.employees, files.transactions})) return;

  const bool uses_departments = record_from<PayrollOptionsRecord>(bench.options).uses_departments == 'Y';
  Deletion deletion{
      .master = files.employees,
      .id_length = 4,
      .suffix = "0",
      .list_key = 2,
      .name_offset = offsetof(EmployeeRecord, name),
      .name_length = 24,
      .prompt = "[M0701KL]ENTER EMPLOYEE ID..........<C{2}002704003>",
      .list = "02Y000210615166001@@< Select Employee >",
      .not_found = "Employee not found ",
      .confirmation = "[M1901KL]Delete Employee (Y/N).[H]<Y002401004>",
      .remove = [&](const Subject& employee) { carry_out(removals(files, employee.id, uses_departments)); }};
  do {
    int department = 0;
    if (uses_departments &&
        !rt_inputint(bench.rt, "[M0501KL]ENTER DEPARTMENT.........<N002702007>", department).accepted()) {
      return;
    }
    deletion.prefix = two_digits(department);
  } while (!run_deletion(bench, deletion) && uses_departments);
}

void fix_payroll_date(Workbench& bench) {
  const PayrollFiles files(bench);
  if (!bench.open({files.employees, files.transactions})) return;
  std::optional<std::string> bytes = read_header(files.employees, PayrollHeaderRecord::record_position,
                                                 "Unable to read header record of Payroll Employee File ");
  if (!bytes) return;
  auto header = record_from<PayrollHeaderRecord>(*bytes);
  if (ask_date(bench.rt, header)) files.employees.rt_rewrite(header.record_position, bytes_of(header));
}

}  // namespace qta::fixes
