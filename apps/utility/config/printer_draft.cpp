/*
 * Holds one printer in the form in which it is edited, with its control codes as digit text beside
 * the entry. The constructor unpacks the codes, check validates one field at a time and brings
 * code texts into their full form, and packed puts the texts back into an entry. Until packed is
 * called, edited codes exist only in the texts, so the draft's entry must not be stored directly.
 * delete_printer works on the table instead and closes the gap.
 */
#include "apps/utility/config/printer_draft.h"

#include <algorithm>

namespace qta::config {
namespace {

namespace message {
constexpr int blank_name = 6;
constexpr int blank_port = 7;
constexpr int bad_code = 8;
constexpr int bad_baud_rate = 35;
constexpr int bad_parity = 36;
constexpr int bad_stop_bits = 37;
constexpr int bad_data_bits = 38;
constexpr int unknown_port = 39;
constexpr int absent_port = 43;
constexpr int bad_page_type = 44;
}  // namespace message

constexpr std::size_t group_length = 3;
constexpr std::array baud_rates = {100, 110, 150, 300, 600, 1200, 2400, 4800, 9600};
// The position of a name is also its index in PortAddresses, so LPT1 is looked up at 4.
constexpr std::array<std::string_view, 8> port_names = {"COM1", "COM2", "COM3", "COM4",
                                                        "LPT1", "LPT2", "LPT3", "LPT4"};

// Nothing means that the field is valid.
std::optional<int> unless(bool valid, int message_number) {
  return valid ? std::nullopt : std::optional(message_number);
}

bool is_one_of(char character, std::string_view allowed) {
  return allowed.find(character) != std::string_view::npos;
}

// Rewrites a code as three-digit groups of at most 255 and fills the rest with 000: in a text of
// six, "02715" becomes "027015", while "27015" is refused because its first group is 270. A
// refused text stays as typed. Width has to be a multiple of three, or the last group would run
// past the end.
template <std::size_t Width>
std::optional<int> tidy_code(Text<Width>& text) {
  const std::string typed = text.trimmed();
  if (!typed.empty() && !all_digits(typed)) return message::bad_code;
  std::string groups;
  while (groups.size() < Width) {
    const int value = leading_number(slice(typed, groups.size(), group_length));
    if (value > 255) return message::bad_code;
    groups += zero_padded(value, group_length);
  }
  text = groups;
  return std::nullopt;
}

std::optional<int> check_port(const Text<4>& port, const PortAddresses& ports) {
  if (port.blank()) return message::blank_port;
  const auto name = std::find(port_names.begin(), port_names.end(), port.view());
  // PRN1 has no entry in the address table, so it is accepted without a look at the ports.
  if (name == port_names.end()) return unless(port == "PRN1", message::unknown_port);
  return unless(ports.at(name - port_names.begin()) != 0, message::absent_port);
}

}  // namespace

// The second half starts where the first ends, so setup_first_half has to be declared, and thereby
// initialised, before it.
PrinterDraft::PrinterDraft(const PrinterEntry& printer)
    : entry(printer),
      tof_text(printer.top_of_form.text()),
      expand_text(printer.expand_code.text()),
      compress_text(printer.compress_code.text()),
      setup_first_half(printer.setup_code.text()),
      setup_second_half(slice(printer.setup_code.text(), setup_first_half.size())) {}

// Starts from the current entry, so what a model does not bring, such as the port, is kept.
// Building a new draft from the result renews the code texts too; otherwise packed would write the
// old codes back.
void PrinterDraft::copy_model(const SupportedPrinterRecord& model) {
  PrinterEntry printer = entry;
  printer.printer_name = model.model_name;
  printer.timeout_seconds = static_cast<std::int16_t>(leading_number(model.timeout_seconds));
  printer.top_of_form.set_text(model.top_of_form);
  printer.page_length = static_cast<std::int16_t>(leading_number(model.page_length));
  printer.expand_code = model.expand_code;
  printer.compress_code = model.compress_code;
  printer.baud_rate = static_cast<std::int16_t>(leading_number(model.baud_rate));
  printer.parity = model.parity;
  printer.data_bits = model.data_bits;
  printer.stop_bits = model.stop_bits;
  printer.setup_code = model.setup_code;
  printer.page_type = model.page_type;
  *this = PrinterDraft(printer);
}

std::optional<int> PrinterDraft::check(PrinterField field, const PortAddresses& ports) {
  using enum PrinterField;
  // The serial settings matter only for a COM port, so with LPT1 a blank parity passes. The
  // comparison needs baud_rate and the fields after it to stand last in PrinterField.
  if (field >= baud_rate && entry.printer_port[0] != 'C') return std::nullopt;
  switch (field) {
    case name: return unless(entry.in_use(), message::blank_name);
    case port: return check_port(entry.printer_port, ports);
    case top_of_form: return tidy_code(tof_text);
    case page_type: return unless(is_one_of(entry.page_type, "CS"), message::bad_page_type);
    case expand: return tidy_code(expand_text);
    case compress: return tidy_code(compress_text);
    // The enumerator and the draft's member share this name, and using enum hides the member,
    // hence the qualifier and this->.
    case PrinterField::setup_first_half: return tidy_code(this->setup_first_half);
    case PrinterField::setup_second_half: return tidy_code(this->setup_second_half);
    case baud_rate:
      return unless(std::count(baud_rates.begin(), baud_rates.end(), entry.baud_rate.value()) > 0,
                    message::bad_baud_rate);
    case parity: return unless(is_one_of(entry.parity, "NEO"), message::bad_parity);
    case data_bits: return unless(is_one_of(entry.data_bits, "78"), message::bad_data_bits);
    case stop_bits: return unless(is_one_of(entry.stop_bits, "12"), message::bad_stop_bits);
    default: return std::nullopt;
  }
}

PrinterEntry PrinterDraft::packed() const {
  PrinterEntry printer = entry;
  printer.top_of_form.set_text(tof_text);
  printer.expand_code.set_text(expand_text);
  printer.compress_code.set_text(compress_text);
  // tidy_code has filled the first half to its full width, so the second half's codes keep their
  // place.
  printer.setup_code.set_text(setup_first_half.str() + setup_second_half.str());
  return printer;
}

// The number counts from 1. Deleting 2 of four moves 3 and 4 down and blanks the last slot except
// for its page type and baud rate. In a table that was not full, the empty last slot moves down
// with the rest, so nothing needs blanking.
void delete_printer(PrinterTable& printers, int number) {
  const bool was_full = printers.back().in_use();
  std::copy(printers.begin() + number, printers.end(), printers.begin() + number - 1);
  if (was_full)
    printers.back() = {.page_type = printers.back().page_type, .baud_rate = printers.back().baud_rate};
}

}  // namespace qta::config
