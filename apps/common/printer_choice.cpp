/*
 * Reads a terminal's printer assignments and lets the user choose a printer by its digit. The
 * assignments come from a table keyed by terminal type and module code, while the checks and the
 * list work on the printer table, where digit '1' stands for the first entry.
 */
#include "apps/common/printer_choice.h"

#include "apps/common/program_switch.h"
#include "runtime/screens.h"

namespace qta {

Table<ModulePrinterRecord> module_printer_table(Runtime& rt) {
  return {rt, module_printer_file_name, "Printer Assignment File For Terminal " + rt.common.config_type};
}

std::optional<Row<ModulePrinterRecord>> read_printer_assignments(const Table<ModulePrinterRecord>& file,
                                                                 Module module,
                                                                 const std::string& module_title) {
  Runtime& rt = file.runtime();
  const std::string& type = rt.common.config_type;
  try {
    if (auto record = file.find(type + code_of(module))) return record;
  } catch (const FileError&) {
    // This throws, so an unreadable file ends the item, while a missing record only gives nothing
    // and the caller goes on.
    abandon_item(rt, "Error opening the printer file.");
  }
  rt_message(rt, module_title + " Printer Assignments Record For Terminal " + type + " not found.");
  return std::nullopt;
}

PrinterNumber check_printer_number(const PrinterTable& printers, char digit) {
  // '3' gives slot 2. A character below '1' becomes a huge unsigned number, so the one comparison
  // below catches both ends of the range.
  const auto slot = static_cast<std::size_t>(digit - '1');
  if (slot >= printers.size()) return PrinterNumber::out_of_range;
  return printers[slot].in_use() ? PrinterNumber::valid : PrinterNumber::not_set_up;
}

std::optional<char> pick_printer(Runtime& rt, MenuDefinition definition, std::string_view before,
                                 std::string_view after) {
  MenuItems items;
  for (const PrinterEntry& printer : rt.common.printer_table) {
    // Stopping at the first unused entry keeps the list number equal to the printer's digit. With
    // entries 1, 2 and 4 in use, only 1 and 2 are listed; skipping the gap would show printer 4 as
    // 3.
    if (!printer.in_use()) break;
    items.push_back(std::string(before) + std::to_string(items.size() + 1) + " - " +
                    plain(printer.printer_name.str() + " " + printer.printer_port.str()) +
                    std::string(after));
  }
  if (items.empty()) return std::nullopt;
  definition.fit_height(items.size());
  const int choice = choose_from(rt, definition, items);
  // Results that stand for no item, such as leaving the list, fall outside this range.
  if (choice < 1 || choice > static_cast<int>(items.size())) return std::nullopt;
  return static_cast<char>('0' + choice);
}

}  // namespace qta
