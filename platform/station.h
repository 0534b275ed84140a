#pragma once

#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/ports.h"
#include "platform/programs.h"
#include "platform/streams.h"

namespace qta {

class CompanyData;
class DriverAnchor;
class DriverServices;
class Gate;

// Where resident programs publish their services; null while nobody does.
struct Vectors {
  Gate* gate = nullptr;                   // 60h
  DriverServices* driver = nullptr;       // 64h
  DriverAnchor* driver_anchor = nullptr;  // in front of 64h
  CompanyData* company_data = nullptr;    // 65h
};

// What the machine says of itself.
struct MachineSettings {
  int dos_major = 5;
  int dos_minor = 0;
  int free_paragraphs = 0x9000;
  DateOrder date_order = DateOrder::month_day_year;
  // Which machine this is, and which start of it. What a machine wrote before it last started may have
  // lost whatever of it had not been synced.
  std::string name;
  std::string boot;
};

// One book-keeper's machine. Everything that a program can reach, it reaches through this.
class Station {
 public:
  virtual ~Station() = default;

  virtual FileSystem& files() = 0;
  virtual Console& console() = 0;
  virtual Streams& streams() = 0;
  virtual Ports& ports() = 0;
  virtual Clock& clock() = 0;
  virtual Programs& programs() = 0;

  // Tries whether the current directory honours sharing modes and locks.
  virtual bool file_sharing_works() = 0;
  // What the host shows of the current directory that makes sharing it with other machines unsafe, as a
  // message for the user; nothing when it shows nothing of the kind.
  virtual std::optional<std::string> sharing_hazard() { return std::nullopt; }
  // Why the current directory cannot be written, as a message for the user; nothing when it can.
  virtual std::optional<std::string> unwritable_directory() { return std::nullopt; }

  Environment environment;
  MachineSettings machine;
  Vectors vectors;
};

}  // namespace qta
