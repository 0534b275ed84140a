#include "records/printer_setup.h"

namespace qta {
namespace {

constexpr std::size_t digits_per_byte = 3;

}  // namespace

std::string code_as_text(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) text += zero_padded(static_cast<unsigned char>(byte), digits_per_byte);
  return text;
}

void code_from_text(std::string_view text, std::span<char> bytes) {
  for (std::size_t group = 0; group < bytes.size(); ++group) {
    bytes[group] = static_cast<char>(leading_number(slice(text, group * digits_per_byte, digits_per_byte)));
  }
}

int PrinterSetup::printer_count() const {
  int count = 0;
  for (const PrinterEntry& printer : printers) count += printer.in_use() ? 1 : 0;
  return count;
}

PrinterSetup default_printer_setup(std::string_view config_type) {
  PrinterSetup setup;
  setup.config_type = config_type;
  setup.screen_page_lines = "025";
  setup.screen_width = "080";
  for (PrinterEntry& printer : setup.printers) {
    printer.timeout_seconds = 15;
    printer.page_length = 66;
    printer.page_type = 'C';
  }
  PrinterEntry& first = setup.printers[0];
  first.printer_name = "Standard Parallel";
  first.printer_port = "LPT1";
  first.expand_code.set_text("018");
  first.compress_code.set_text("015");
  return setup;
}

}  // namespace qta
