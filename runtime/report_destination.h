#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "driver/service_results.h"
#include "runtime/runtime.h"

namespace qta {

struct ReportDestination {
  static constexpr char screen = 'S';
  static constexpr char disk = 'D';

  char report_device = screen;  // or a printer, '1' to '4'
  std::string file_name;        // on the disk; a report is added to the end of an existing file
};

// Asks where a report is to go. `place` is the command that moves there, such as "[M0301L]"; the prompt
// takes that row. Nothing when the user left with Esc, F10 or Shift-F10, which `last_key` then holds.
std::optional<ReportDestination> rt_rptdest(Runtime& rt, std::string_view place, char default_device);

struct ReportChoice {
  bool cancelled = false;
  std::optional<ReportDestination> destination;  // nothing when no report is wanted
};

// First asks whether a control report is wanted at all.
ReportChoice rt_rptask(Runtime& rt, std::string_view place, char default_device);

// Which printer ports the station has.
PortAddresses rt_ports(Runtime& rt);

}  // namespace qta
