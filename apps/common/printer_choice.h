#pragma once

#include <optional>

#include "records/printer_setup.h"
#include "runtime/list_menu.h"

// Assigning one of the terminal's printers to a report, by the digit '1' to '4'.

namespace qta {

enum class PrinterNumber { valid, out_of_range, not_set_up };

PrinterNumber check_printer_number(const PrinterTable& printers, char digit);

// Lists the terminal's printers as `before` + "1 - name port" + `after`, in a window that is as high as they
// need. The digit of the chosen one; nothing when the list was left, or there are no printers.
std::optional<char> pick_printer(Runtime& rt, MenuDefinition definition, std::string_view before = "",
                                 std::string_view after = "");

}  // namespace qta
