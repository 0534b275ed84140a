#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "addon/library/query_config.h"
#include "records/printer_setup.h"

// What the configuration program takes from the suite's own keyed files, which it only reads.

namespace qta::addon {

// A file that the user is told about before the program leaves.
struct FileProblem {
  std::string name;
  DosError error = DosError::none;
};

// An internal error unless the ID, or one that starts with it, is a configuration type.
void check_terminal_id(Station& station, const std::string& terminal_id);

// The printers in use for a terminal, in slot order. Throws FileProblem when a file does not open.
std::vector<PrinterEntry> terminal_printers(Station& station, const std::string& terminal_id);

void copy_printer_codes(const PrinterEntry& printer, QueryConfig& config);

}  // namespace qta::addon
