#pragma once

#include <memory>
#include <string_view>

#include "runtime/report_destination.h"

namespace qta {

// Where a report's pages go. After a failure it drops the rest.
class ReportOutput {
 public:
  virtual ~ReportOutput() = default;

  virtual void begin_page() {}
  virtual void write_line(std::string_view line) = 0;
  virtual void end_page() = 0;
  // Hands over all pages so far. False when something was lost, now or earlier.
  [[nodiscard]] virtual bool deliver() = 0;
};

std::unique_ptr<ReportOutput> open_report_output(Runtime& rt, const ReportDestination& destination,
                                                 int width);

// The printer of a destination; the disk is paged as printer 1.
const PrinterEntry& printer_of(const Runtime& rt, const ReportDestination& destination);

}  // namespace qta
