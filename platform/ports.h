#pragma once

#include <cstddef>
#include <string_view>

namespace qta {

enum class PortKind { parallel, serial };

struct SerialSettings {
  int baud_rate = 9600;
  char parity = 'N';  // 'N', 'O' or 'E'
  int data_bits = 8;
  int stop_bits = 1;
};

// A printer port: a file that is appended to, a device, or the input of a command. A job begins
// with the first write. No call waits longer than a fraction of a second, except end_job(). Where
// several stations print to one port, each job reaches it whole, before or after the others.
class Port {
 public:
  virtual ~Port() = default;

  // Takes effect where the port is a serial device.
  virtual void configure(const SerialSettings& settings) = 0;
  [[nodiscard]] virtual bool ready() = 0;
  // How many of the bytes the port took.
  [[nodiscard]] virtual std::size_t write(std::string_view bytes) = 0;
  // Closes the file or device, or lets the command finish. False when the job did not get through.
  [[nodiscard]] virtual bool end_job() = 0;
};

class Ports {
 public:
  virtual ~Ports() = default;

  // LPT or COM 1 to 4; null when station.conf does not name it.
  virtual Port* find(PortKind kind, int number) = 0;
};

}  // namespace qta
