/*
 * Posts the hours in a transfer file to the payroll transactions, one record at a time, and prints
 * a line with the action taken on each. import_hours opens and checks the files, then hands them
 * to PayrollPosting, whose run method posts the records, closes up the hours slots and prints the
 * totals. TransferRun knows what became of an item earlier, makes the changes and passes file
 * errors to tell_of. A serious error sets stopped_, which ends the posting and skips the closing
 * up, though the report is still finished.
 */
#include "apps/import/payroll_import.h"

#include <algorithm>

#include "apps/common/file_change.h"
#include "apps/import/import_frame.h"
#include "apps/import/outside_values.h"
#include "apps/import/pay_rules.h"
#include "apps/import/transfer_run.h"
#include "records/data_file_names.h"

namespace qta::imports {
namespace {

const std::string not_hourly = "*** PAY TYPE NOT HOURLY - NOT TRANSFERRED ***";
const std::string hours_error = "*** HOURS ERROR - NOT TRANSFERRED ***";
constexpr int action_column = 85;
constexpr char hourly = 'H';
// Both the check for an employee at the start and the closing scan go by this key.
constexpr int listing_key_number = 2;

struct PayrollFiles {
  Table<PayrollOptionsRecord> options;
  Table<EmployeeRecord> employees;
  Table<PayTotalsRecord> totals;
  Table<HoursRecord> hours;  // the same file as the totals
  TransferFile transfer;
};

void print_heading(Report& page) {
  Line titles;
  titles.text("Code").tab(9).text("Employee").tab(35).text("Shift").tab(42).text("Hrs.Type");
  page.print(titles.tab(53).text("Hours").tab(100).text("Action"));
  page.print(Line().repeat('-', report_width));
}

Line report_line(const PayTransferRecord& hours, std::string_view name, std::string_view action) {
  Line line;
  line.text(hours.employee_number).tab(9).text(name);
  line.tab(37).repeat(shift_of(hours), 1).tab(45).repeat(hours.hours_type, 1);
  // Hours outside the accepted range, or not a number at all, are left blank in the column.
  if (is_real_amount(hours.hours)) line.tab(53).text(number_text(hours.hours));
  return line.tab(action_column).text(action);
}

// The message gives a file by its place in the file table, counted from 1, which is found by
// comparing descriptions. Error 5 on the third entry reads "Error Number  5 5 occured! file  3".
void report_file_error(Runtime& rt, const FileError& error) {
  const std::vector<FileEntry>& files = rt.file_table.entries;
  const auto file = std::find_if(files.begin(), files.end(), [&](const FileEntry& entry) {
    return entry.description == error.description();
  });
  const std::string status = " " + std::to_string(error.number());
  rt_message(
      rt, "Error Number " + status + status + " occured! file  " + std::to_string(file - files.begin() + 1));
}

// Carries out one import. It keeps references to the files and the options, so the caller's
// objects must outlive it.
class PayrollPosting {
 public:
  PayrollPosting(const PayrollFiles& files, const PayrollOptionsRecord& options, const TransferHeader& header,
                 const ReportDestination& destination, const std::string& add_on_name)
      : rt_(files.options.runtime()),
        files_(files),
        options_(options),
        default_account_(default_account_of(options, leading_number(rt_.common.company_rec.account_digits))),
        hourly_only_(rt_.common.hand_over.addon_code == point_of_sale_code),
        run_(files.transfer, header, [this](const FileError& error) { tell_of(error); }),
        report_(rt_, destination, {report_title(add_on_name), report_width, 7, print_heading}) {
    run_.hold_report(report_);
  }

  void run() {
    try {
      post_records();
      run_.end_items();
      // Slots are closed up only after the last posting, and not at all once the import has
      // stopped.
      if (!stopped_) close_up_hours();
    } catch (const FileError& error) {
      run_.could_not_write(error);
    }
    // After a stop, an empty tally does not mean that the file was empty, so nothing is said.
    if (tally_.found_nothing() && !stopped_)
      rt_message(rt_, "There were no transactions found to transfer to Payroll.");
    print_totals();
    run_.finish(report_);
  }

 private:
  void post_records() {
    Progress progress(rt_, "[M0724L]Processing Employee : <A000006!");
    for (RecordPosition number = first_data_record; !stopped_; ++number) {
      const std::optional<PayTransferRecord> hours = files_.transfer.rt_readnum<PayTransferRecord>(number);
      if (!hours) break;
      progress.show(hours->employee_number);
      // The employee is looked up before the checks because the report line shows the name even
      // when the hours are refused.
      const auto employee = files_.employees.find(hours->employee_number.str() + EmployeeRecord().kind);
      // An item is known by its record number together with its bytes.
      const std::string action = transfer(run_.item(number, bytes_of(*hours)), *hours, employee);
      report_.print_detail(report_line(*hours, employee ? employee->name.view() : "", action));
    }
    // Bytes left over at the end, too few for a whole record, get a line with an action and no
    // other figures.
    if (!stopped_ && files_.transfer.ends_in_short_record())
      report_.print_detail(Line().tab(action_column).text(tally_.count(Outcome::incomplete)));
  }

  // The answers of this and the next function are the action for the report.
  std::string transfer(const TransferRun::Item& item, const PayTransferRecord& hours,
                       const std::optional<Row<EmployeeRecord>>& employee) {
    // This comes before every other check, so that hours with an earlier outcome are not posted a
    // second time.
    if (const auto earlier = run_.earlier_outcome(item)) return tally_.count(*earlier);
    if (!employee) return tally_.refuse("*** EMPLOYEE NOT FOUND - NOT TRANSFERRED ***");
    if (hourly_only_ && employee->pay_type != hourly) return tally_.refuse(not_hourly);
    try {
      // A change of its own, which the posting builds on: it must be on the disk before the posting is.
      FileChange change(rt_);
      // The remaining checks come after this commit, so hours that they refuse can still leave
      // blank records for the employee in the file.
      add_if_missing(files_.totals, hours);
      add_if_missing(files_.hours, hours);
      change.commit();
    } catch (const FileError& error) {
      return tally_.count(run_.could_not_write(error));
    }
    // For point-of-sale hours two pay types must be hourly: the employee's, tested above, and the
    // one in the transfer record.
    if (hourly_only_ && hours.pay_type != hourly) return tally_.refuse(not_hourly);
    // pay_for looks up options by shift and type, and would throw for a character that has no
    // position.
    if (!has_slot(hours)) return tally_.refuse("*** SHIFT OR TYPE ERROR - NOT TRANSFERRED ***");
    if (!is_real_amount(hours.hours)) return tally_.refuse(hours_error);
    return post(item, hours, pay_for(hours, *employee, options_));
  }

  std::string post(const TransferRun::Item& item, const PayTransferRecord& hours, const Pay& pay) {
    // Both records exist by now, since transfer has added whichever was missing; value() relies on
    // that.
    Row<PayTotalsRecord> totals = find(files_.totals, hours.employee_number).value();
    Row<HoursRecord> record = find(files_.hours, hours.employee_number).value();
    // The rows are copies in memory. When add_hours fails they are dropped, partly raised sums and
    // all, and nothing is written.
    if (!add_hours(totals, record, hours, pay)) return tally_.refuse(hours_error);
    totals.accounts.front().account = record.accounts.front().account = default_account_;
    // Both records are rewritten in one change, because the totals and the slots carry the same
    // hours and pay.
    return tally_.count(run_.change(item, [&](FileChange& change) {
      change.rewrite(files_.totals, totals);
      change.rewrite(files_.hours, record);
    }));
  }

  // Totals and hours share a file and an employee number; the kind at the end of the key tells
  // them apart.
  template <class Record>
  static std::optional<Row<Record>> find(const Table<Record>& file, const Text<6>& employee_number) {
    return file.find(employee_number.str() + Record().kind);
  }

  template <class Record>
  void add_if_missing(const Table<Record>& file, const PayTransferRecord& hours) const {
    if (find(file, hours.employee_number)) return;
    Record blank{.employee_number = hours.employee_number};
    blank.accounts.front().account = default_account_;
    file.add(blank);
  }

  // Goes through all employees on the listing key, not just those in the transfer file. Each
  // record is written back at its own position, and a failure here is caught in run.
  void close_up_hours() const {
    for (const EmployeeRecord& employee : files_.employees.scan(listing_key_number)) {
      const auto record = find(files_.hours, employee.employee_number);
      if (record) files_.hours.rewrite({closed_up(*record, default_account_), record->position});
    }
  }

  // A full file refuses one record. Any other failure ends the import; one of a change as a whole, a full
  // disk among them, names no file of the table, and says itself what went wrong.
  void tell_of(const FileError& error) {
    if (error.status() == ST_NOREC) {
      rt_message(rt_, write_failure_text(error));
      return;
    }
    // post_records tests this before it reads another record, and run before it closes up the
    // hours.
    stopped_ = true;
    if (FileChange::failed_whole(error)) {
      rt_message(rt_, write_failure_text(error));
    } else {
      report_file_error(rt_, error);
    }
  }

  void print_totals() {
    report_.print(Line().repeat('-', report_width));
    report_.print();
    for (const Line& line : tally_.lines()) report_.print(line);
    report_.print();
    tally_.print_earlier(report_);
    run_.print_notes(report_);
    report_.print("* * * End of " + report_.title() + " * * *");
  }

  // Declared first because default_account_ and hourly_only_ are initialized from it, and members
  // are initialized in the order of their declaration.
  Runtime& rt_;
  const PayrollFiles& files_;
  const PayrollOptionsRecord& options_;
  std::string default_account_;
  // Set when the hours come from the point-of-sale module.
  bool hourly_only_;
  TransferRun run_;
  Report report_;
  Tally tally_;
  bool stopped_ = false;
};

// Totals and hours get the same name and description, so an error in either is reported under one
// file number. The transfer file's name is made from the add-on code and the company.
PayrollFiles payroll_files(const Table<PayrollOptionsRecord>& options, const DataFileNames& names) {
  Runtime& rt = options.runtime();
  const std::string& id = names.company_id;
  const std::string transactions_name = names.without_generation(payroll_transactions_piece);
  const std::string transactions = "Payroll Transaction File For " + id;
  const std::string name = PayTransferRecord::file_name(rt.common.hand_over.addon_code.str(), id);
  return {.options = options,
          .employees = {rt, names(EmployeeRecord::piece),
                        "Payroll Master File For " + id + " GEN# " + names.generation},
          .totals = {rt, transactions_name, transactions},
          .hours = {rt, transactions_name, transactions},
          .transfer = {rt, names.path, name, "Transfer File named " + name, sizeof(PayTransferRecord)}};
}

void import_hours(Runtime& rt) {
  const std::string& id = rt.common.company_id;
  const FileOpener opener(rt, Module::pr);
  const std::string add_on_name = opener.add_on_name();
  const std::string path = opener.company("Company File For " + id).path(Module::pr);
  const Table<PayrollOptionsRecord> options_file(rt, options_file_name(path, Module::pr, id),
                                                 "Payroll Options File For Company " + id,
                                                 open_mode::exclusive);
  const PayrollOptionsRecord options =
      opener.options(options_file, Module::pr, " Unable to read Payroll Company file for " + id);

  const PayrollFiles files =
      payroll_files(options_file, {path, Module::pr, options.head.file_generation.str(), id});
  // Asked before the other payroll files are opened, so a repeated transfer can end early.
  end_if_transferred_before(files.transfer);
  // The hours table is not listed, as it has the same file as the totals.
  opener.open({files.options, files.employees, files.totals, files.transfer});
  if (!files.employees.rt_keyread(ReadMode::first, {listing_key_number}))
    abandon_item(rt, files.employees.description + txt_not_found);

  // The header is checked before the user is asked for a printer.
  const TransferHeader header = CHKXFERFILE(files.transfer, HeaderCheck::earlier);
  const ReportDestination destination = ask_destination(rt, options.report_printers[0]);
  show_processing(rt, add_on_name);
  PayrollPosting(files, options, header, destination, add_on_name).run();
}

}  // namespace

int run_payroll_import(Station& station) { return run_import(station, import_hours); }

}  // namespace qta::imports
