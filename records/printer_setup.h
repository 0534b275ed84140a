#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "records/keyed_layout.h"
#include "support/fields.h"

namespace qta {

// On the screens each byte of a printer code is a group of three digits: "027015000".
std::string code_as_text(std::string_view bytes);
// Group k fills byte k. A group that is missing or holds no number gives a zero byte.
void code_from_text(std::string_view text, std::span<char> bytes);

// Control bytes for a printer, filled up with zero bytes.
template <std::size_t Width>
struct PrinterCode {
  char bytes[Width] = {};

  std::string text() const { return code_as_text({bytes, Width}); }
  void set_text(std::string_view text) { code_from_text(text, bytes); }
  // What is sent to the printer: the bytes without the zeros that fill them up.
  std::string sequence() const {
    std::string used(bytes, Width);
    used.erase(used.find_last_not_of('\0') + 1);
    return used;
  }
};

struct PrinterEntry {
  Text<30> printer_name;         //  0 blank while the slot is not in use
  Text<4> printer_port;          // 30 "LPT1" to "LPT4", "COM1" to "COM4" or "PRN1"
  Int16 timeout_seconds;         // 34
  PrinterCode<1> top_of_form;    // 36
  Int16 page_length;             // 37 lines
  PrinterCode<8> expand_code;    // 39
  PrinterCode<8> compress_code;  // 47
  char page_type = ' ';          // 55 'C' continuous, 'S' single sheets
  char unused = ' ';             // 56
  Int16 baud_rate;               // 57 this and the next three are for serial ports only
  char parity = ' ';             // 59 'N', 'E' or 'O'
  char data_bits = ' ';          // 60 '7' or '8'
  char stop_bits = ' ';          // 61 '1' or '2'
  PrinterCode<30> setup_code;    // 62

  bool in_use() const { return !printer_name.blank(); }
};
static_assert(sizeof(PrinterEntry) == 92);

using PrinterTable = std::array<PrinterEntry, 4>;

// A record of SYSCOMP.D@@, the system company file. Key 1 is the configuration type.
struct PrinterSetup {
  Text<2> config_type;        //   0
  Text<3> screen_page_lines;  //   2 three digits
  Text<3> screen_width;       //   5 three digits
  PrinterTable printers;      //   8 the slots in use come first
  Text<24> unused;            // 376

  int printer_count() const;

  static KeyedLayout layout() { return {400, 1024, {unique_key(2)}}; }
  KeyTexts keys() const { return {config_type.str()}; }
};
static_assert(sizeof(PrinterSetup) == 400);

// One printer, "Standard Parallel" on LPT1.
PrinterSetup default_printer_setup(std::string_view config_type);

// A printer model of PRINTER.D@@ to copy settings from. Its numbers are decimal texts.
struct SupportedPrinterRecord {
  Text<5> key;                   //  0
  char unused_5 = ' ';           //  5
  Text<30> model_name;           //  6
  Text<3> timeout_seconds;       // 36
  Text<3> top_of_form;           // 39
  Text<3> page_length;           // 42
  PrinterCode<8> expand_code;    // 45
  PrinterCode<8> compress_code;  // 53
  Text<4> baud_rate;             // 61
  char parity = ' ';             // 65
  char data_bits = ' ';          // 66
  char stop_bits = ' ';          // 67
  PrinterCode<30> setup_code;    // 68
  char page_type = ' ';          // 98
  Text<29> unused_99;            // 99

  static KeyedLayout layout() { return {128, 1024, {unique_key(5)}}; }
  KeyTexts keys() const { return {key.str()}; }
};
static_assert(sizeof(SupportedPrinterRecord) == 128);

}  // namespace qta
