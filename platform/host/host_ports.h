#pragma once

#include <map>
#include <memory>

#include "platform/environment.h"
#include "platform/host/station_config.h"
#include "platform/ports.h"

namespace qta::host {

// The ports that station.conf names. Commands run in that file's directory with the given environment,
// which must outlive this object. A job that is still open at the end is ended. Files and commands
// receive a job when it is complete; a device receives it as it comes.
class HostPorts final : public Ports {
 public:
  HostPorts(const StationConfig& config, const Environment& environment);

  Port* find(PortKind kind, int number) override;

 private:
  std::map<std::pair<PortKind, int>, std::unique_ptr<Port>> ports_;
};

}  // namespace qta::host
