/*
 * Writes the files that the whole system shares: the configuration type with its printers and
 * colours, the supported printers, the support key and a list file. The configuration type must
 * come first, because the password step reads back the system company file which it creates.
 */
#include <random>

#include "install/data_set.h"
#include "records/colour_set.h"
#include "records/configuration.h"

namespace qta::install {
namespace {

// Ties the configuration, printer and colour records together, so all of them must be made with
// this same code.
const std::string first_type = "T1";

void install_configuration_type(const Site& site) {
  ConfigTypeRecord type;
  type.config_type = first_type;
  type.config_description = "STANDARD TERMINAL";
  type.monitor_type = ConfigTypeRecord::colour;
  site.write_keyed_file(config_type_file_name, std::vector{type});
  site.write_keyed_file(system_company_file_name, std::vector{default_printer_setup(first_type)});

  std::vector<ModulePrinterRecord> printers;
  for (Module module : printing_modules) printers.push_back(default_module_printers(first_type, module));
  site.write_keyed_file(module_printer_file_name, printers);

  site.write_plain_file(colour_file_name, std::vector{ColourSetRecord::of(first_type, built_in_colours)});
}

// A new keyed file has zeros there, and only blanks mean that there is no password.
void blank_system_passwords(const Site& site) {
  std::string content = require(read_file(site.rt.files(), system_company_file_name), "read the system file");
  // Takes only the header slot from the front of the file. Writing it back replaces exactly that
  // many bytes, so the rest of the content and the file's length stay as they were.
  auto slot = record_from<HeaderSlot>(content);
  slot.config_password = "";
  slot.utilities_password = "";
  site.write_file(system_company_file_name, content.replace(0, sizeof slot, bytes_of(slot)));
}

SupportedPrinterRecord supported_printer(const TextRow& row) {
  // Turns a column of byte values into groups of three decimal digits, so 27 and 15 become
  // "027015". The padding matters because the groups have no separator.
  const auto code = [&](std::string_view column) {
    std::string groups;
    for (double byte : row.numbers(column)) groups += zero_padded(static_cast<int>(byte), 3);
    return groups;
  };
  SupportedPrinterRecord printer;
  printer.key = row["key"];
  printer.model_name = row["name"];
  printer.timeout_seconds = "015";
  printer.top_of_form = "012";
  printer.page_length = zero_padded(row.whole("lines"), 3);
  printer.page_type = row.letter("paper");
  printer.expand_code.set_text(code("normal"));
  printer.compress_code.set_text(code("compressed"));
  printer.setup_code.set_text(code("set_up"));
  printer.baud_rate = "9600";
  printer.parity = 'N';
  printer.data_bits = '8';
  printer.stop_bits = '1';
  return printer;
}

void install_support_key(const Site& site) {
  std::random_device source;
  // The key is made of twenty decimal digits drawn at run time, so it differs from one
  // installation to the next except by chance.
  std::string key;
  while (key.size() < 20) key += static_cast<char>('0' + source() % 10);
  site.write_file(support_key_file_name, key + "\r\n");
}

void install_list_file(const Site& site) {
  std::string content;
  // The source is split at line feeds, and each line gets a carriage return and line feed in the
  // installed copy.
  for (const std::string& line : split(site.source_text("system/ARCH.LST"), '\n')) content += line + "\r\n";
  site.write_file("ARCH.LST", content);
}

}  // namespace

void install_system_files(const Site& site) {
  install_configuration_type(site);
  blank_system_passwords(site);

  const TextTables tables = site.tables("system/printers.txt");
  std::vector<SupportedPrinterRecord> printers;
  for (const TextRow& row : tables["printers"]) printers.push_back(supported_printer(row));
  site.write_keyed_file(supported_printer_file_name, printers);

  install_support_key(site);
  install_list_file(site);
}

}  // namespace qta::install
