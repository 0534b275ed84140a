/*
 * Lets the user assign a printer to each of eight reports for this terminal. The record is
 * obtained through the lock on the options record and edited in place; it reaches the file only
 * after the user accepts. The shared assignments are refreshed from the file at the start and
 * again after a successful save, so changes not accepted do not reach them.
 */
#include "apps/ar/options/printer_assignments.h"

#include "apps/ar/options/saving.h"
#include "apps/ar/options/verdict.h"
#include "apps/common/options_locks.h"
#include "apps/common/printer_choice.h"

namespace qta::ar {
namespace {

// Has to agree with the number of report labels below and with the size of report_printers.
constexpr int report_count = 8;
constexpr int first_row = 5;

const std::string labels =
    "[M0101KLM0301]Printer Assignments"
    "[RRM0001]Control Reports............:"
    "[RM0001]Customer Statements........:"
    "[RM0001]Transaction Register.......:"
    "[RM0001]Aged Receivables Report....:"
    "[RM0001]Past Due Report............:"
    "[RM0001]Sales Tax Summary..........:"
    "[RM0001]List Customers.............:"
    "[RM0001]List Sales Tax Records.....:"
    "[RRM0001]Accept (Y/N)...:<>";

std::optional<HeldPrinters> PRINTERLOAD(ArSharedBlock& shared, const Table<ModulePrinterRecord>& file) {
  std::optional<HeldPrinters> held = LOCKOPTREC(shared.rt, file);
  // Nothing is taken over when the record could not be held; the caller then reports it as in use.
  if (held) shared.report_printers = held->record.report_printers;
  return held;
}

void show_digit(Runtime& rt, int report, char digit) {
  // The reports lie on consecutive rows: report 0 on row 05, report 7 on row 12.
  rt_show(rt, "[H]<C" + two_digits(first_row + report) + "3001!", digit);
}

bool is_usable(Runtime& rt, char digit) {
  const PrinterNumber check = check_printer_number(rt.common.printer_table, digit);
  if (check == PrinterNumber::out_of_range)
    rt_message(rt, "Invalid printer number.  Entry must be between 1 and 4.");
  if (check == PrinterNumber::not_set_up)
    rt_message(rt, "Printer number " + std::string(1, digit) + " has not been setup.");
  return check == PrinterNumber::valid;
}

Input ask_printer(Runtime& rt, int report, char& digit) {
  // Kept to tell an untouched digit from a changed one, as the input writes straight into the
  // record.
  const char offered = digit;
  for (;;) {
    const Input input = rt_inputfield(rt, "<C{2  0}" + two_digits(first_row + report) + "3001203>", digit);
    // F10 passes an untouched digit, or a terminal without printers would have no way out.
    if (input.key == key::f10 && digit == offered) return input;
    if (input.key == key::f2) {
      const std::optional<char> picked =
          pick_printer(rt, "04Y000310535147801@@< Select Printer >", "", "<203>");
      // Leaving the list without a choice asks for the same report again.
      if (!picked) continue;
      digit = *picked;
      show_digit(rt, report, digit);
    }
    // A digit picked from the list goes through the same check as a typed one. A refused digit
    // stays in the record while the question is repeated.
    if (is_usable(rt, digit)) return input;
  }
}

// Round the reports until F10.
void edit(Runtime& rt, ModulePrinterRecord& record) {
  for (int report = 0;;) {
    const Input input = ask_printer(rt, report, record.report_printers[report]);
    if (input.key == key::f10) return;
    // Going back adds 7 instead of taking 1 away, so the remainder never becomes negative: from
    // report 0 it leads to 7, and forwards from 7 to 0.
    report = (report + (input.backwards() ? report_count - 1 : 1)) % report_count;
  }
}

}  // namespace

void PRINTERASSIGN(ArSharedBlock& shared, const Table<ModulePrinterRecord>& file) {
  Runtime& rt = shared.rt;
  std::optional<HeldPrinters> held = PRINTERLOAD(shared, file);
  if (!held) {
    rt_message(rt, "Printer Assignments Record For Terminal " + rt.common.config_type + txt_in_use);
    return;
  }
  // A reference into held, which therefore has to stay alive until the record is written.
  Row<ModulePrinterRecord>& record = held->record;
  rt_show(rt, labels);
  for (int report = 0; report < report_count; ++report)
    show_digit(rt, report, record.report_printers[report]);
  // Changes made so far are simply not written when the user goes back or undoes.
  if (ask_to_accept(rt, "[H]<Y141801204>", [&] { edit(rt, record); }) != Verdict::accepted) return;
  if (save(file, "printer record", [&] { file.rewrite(record); }))
    shared.report_printers = record.report_printers;
}

}  // namespace qta::ar
