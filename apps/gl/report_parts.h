#pragma once

#include <string>

#include "runtime/report.h"

// What the ledger's control reports have in common.

namespace qta::gl {

inline std::string rule(char character) { return std::string(79, character); }

// The last line, and the closing of the report.
inline void end_report(Report& report) {
  report.print();
  report.print("*** End Of " + report.title() + " ***");
  report.rt_rptclose();
}

// Runs the work and then `finish`, which ends the control report. It does so after an error too, since the
// report is then needed most.
template <class Work, class Finish>
Key with_report_end(Work work, Finish finish) {
  Key key = 0;
  try {
    key = work();
  } catch (const RuntimeError&) {
    finish();
    throw;
  }
  finish();
  return key;
}

}  // namespace qta::gl
