#include "driver/printer_port.h"

#include <algorithm>

namespace qta::driver {
namespace {

constexpr int ports_per_kind = 4;
constexpr PortAddresses customary_addresses = {0x3F8, 0x2F8, 0x3E8, 0x2E8, 0x378, 0x278, 0x3BC, 0x2BC};
constexpr std::array baud_rates = {110, 150, 300, 600, 1200, 2400, 4800, 9600};

int set_up_serial_line(Port* port, const PrinterEntry& entry) {
  const SerialSettings settings{.baud_rate = entry.baud_rate,
                                .parity = capital(entry.parity),
                                .data_bits = entry.data_bits - '0',
                                .stop_bits = entry.stop_bits - '0'};
  if (settings.data_bits != 7 && settings.data_bits != 8) return printer_result::bad_data_bits;
  if (settings.stop_bits != 1 && settings.stop_bits != 2) return printer_result::bad_stop_bits;
  if (!contains("NOE", {&settings.parity, 1})) return printer_result::bad_parity;
  if (std::count(baud_rates.begin(), baud_rates.end(), settings.baud_rate) == 0) {
    return printer_result::bad_baud_rate;
  }
  if (port == nullptr) return printer_result::no_serial_port;
  port->configure(settings);
  return service_ok;
}

}  // namespace

int set_up_port(Ports& ports, const PrinterEntry& entry, PrinterPort& port) {
  const std::string device = capitals(entry.printer_port.view().substr(0, 3));
  if (device == "CON") {
    port = {PrinterPort::Route::screen};
    return service_ok;
  }
  const bool serial = device == "COM" || device == "AUX";
  if (!serial && device != "LPT" && device != "PRN") return printer_result::unknown_device;
  const int number = entry.printer_port[3] - '0';
  if (number < 1 || number > ports_per_kind) return printer_result::bad_port_number;
  if (serial) {
    const int result = set_up_serial_line(ports.find(PortKind::serial, number), entry);
    if (result != service_ok) return result;
  }
  port = {.route = PrinterPort::Route::port,
          .kind = serial ? PortKind::serial : PortKind::parallel,
          .number = number,
          .reports_status = device == "LPT" || device == "COM"};
  return service_ok;
}

PortAddresses port_addresses(Ports& ports) {
  PortAddresses addresses{};
  for (PortKind kind : {PortKind::serial, PortKind::parallel}) {
    const int first = kind == PortKind::serial ? 0 : ports_per_kind;
    for (int place = 0; place < ports_per_kind && ports.find(kind, place + 1) != nullptr; ++place) {
      addresses[first + place] = customary_addresses[first + place];
    }
  }
  return addresses;
}

}  // namespace qta::driver
