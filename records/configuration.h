#pragma once

#include <array>
#include <string>
#include <string_view>

#include "records/keyed_layout.h"
#include "records/modules.h"
#include "records/printer_setup.h"
#include "support/fields.h"

// What belongs to a configuration type: the two characters that name a terminal's monitor, printers and
// colours. The files are keyed files in the program directory.

namespace qta {

inline const std::string config_type_file_name = "TERMID.D@@";         // ConfigTypeRecord
inline const std::string system_company_file_name = "SYSCOMP.D@@";     // PrinterSetup, HeaderSlot
inline const std::string module_printer_file_name = "MODPTR.D@@";      // ModulePrinterRecord
inline const std::string supported_printer_file_name = "PRINTER.D@@";  // SupportedPrinterRecord

// One line of text: the key from which the support passwords of the special fixes are worked out.
inline const std::string support_key_file_name = "SUPPORT.KEY";

// Exactly two characters, each a capital or a digit.
bool is_valid_config_type(std::string_view type);

// Key 1 is the configuration type.
struct ConfigTypeRecord {
  static constexpr char monochrome = 'M';
  static constexpr char colour = 'C';

  Text<2> config_type;          //  0
  Text<30> config_description;  //  2 never blank
  char monitor_type = ' ';      // 32
  Text<67> unused;              // 33

  static KeyedLayout layout() { return {100, 1024, {unique_key(2)}}; }
  KeyTexts keys() const { return {config_type.str()}; }
};
static_assert(sizeof(ConfigTypeRecord) == 100);

// The start of SYSCOMP.D@@, read and written as plain record 1. A blank password means none.
struct HeaderSlot {
  Zeros<64> engine_header;     //   0
  Zeros<283> unused_64;        //  64
  Text<8> config_password;     // 347
  Text<8> utilities_password;  // 355
  Zeros<37> unused_363;        // 363
};
static_assert(sizeof(HeaderSlot) == 400);

// Which printer each report of a module goes to. Key 1 is the configuration type and the module code.
struct ModulePrinterRecord {
  Text<2> config_type;       //  0
  Text<2> module_code;       //  2
  Text<40> report_printers;  //  4 a digit '1' to '4' for each report
  Text<6> unused;            // 44

  std::string key() const { return config_type.str() + module_code.str(); }

  static KeyedLayout layout() { return {50, 1024, {unique_key(4)}}; }
  KeyTexts keys() const { return {key()}; }
};
static_assert(sizeof(ModulePrinterRecord) == 50);

// The modules that get a ModulePrinterRecord. Invoicing uses that of receivables.
inline constexpr std::array<Module, 8> printing_modules = {Module::gl, Module::ap, Module::ar, Module::in,
                                                           Module::pr, Module::fa, Module::jc, Module::po};

// Sends every report to printer 1.
ModulePrinterRecord default_module_printers(std::string_view config_type, Module module);

}  // namespace qta
