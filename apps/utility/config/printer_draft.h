#pragma once

#include <optional>

#include "driver/service_results.h"
#include "records/printer_setup.h"

// The rules of the printer set-up.

namespace qta::config {

// In the order of the form.
enum class PrinterField {
  name = 1,
  port,
  timeout,
  top_of_form,
  page_type,
  page_length,
  expand,
  compress,
  setup_first_half,
  setup_second_half,
  baud_rate,
  parity,
  data_bits,
  stop_bits,
};

// A printer while it is edited, with its codes as texts of three digits to a byte.
struct PrinterDraft {
  explicit PrinterDraft(const PrinterEntry& printer);

  // Takes everything from the model but the port.
  void copy_model(const SupportedPrinterRecord& model);
  // The number of the MENUERR message that the field's value earns, if any. A code text is tidied.
  std::optional<int> check(PrinterField field, const PortAddresses& ports);
  PrinterEntry packed() const;

  PrinterEntry entry;
  Text<3> tof_text;
  Text<24> expand_text;
  Text<24> compress_text;
  Text<45> setup_first_half;
  Text<45> setup_second_half;
};

// Closes the gap, so that the printers in use stay together. `number` counts from 1.
void delete_printer(PrinterTable& printers, int number);

}  // namespace qta::config
