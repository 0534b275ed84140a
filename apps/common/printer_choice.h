#pragma once

#include <optional>

#include "records/configuration.h"
#include "records/printer_setup.h"
#include "runtime/list_menu.h"
#include "runtime/table.h"

// Assigning one of the terminal's printers to a report, by the digit '1' to '4'.

namespace qta {

Table<ModulePrinterRecord> module_printer_table(Runtime& rt);

// This terminal's record for the module, from the open file. When there is none, the user has been told; a
// file that cannot be read abandons the menu item.
std::optional<Row<ModulePrinterRecord>> read_printer_assignments(const Table<ModulePrinterRecord>& file,
                                                                 Module module,
                                                                 const std::string& module_title);

enum class PrinterNumber { valid, out_of_range, not_set_up };

PrinterNumber check_printer_number(const PrinterTable& printers, char digit);

// Lists the terminal's printers as `before` + "1 - name port" + `after`, in a window that is as high as they
// need. The digit of the chosen one; nothing when the list was left, or there are no printers.
std::optional<char> pick_printer(Runtime& rt, MenuDefinition definition, std::string_view before = "",
                                 std::string_view after = "");

}  // namespace qta
