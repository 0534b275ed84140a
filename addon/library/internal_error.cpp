/*
 * Turns an internal error, thrown from any depth of a program's body, into a message and an exit
 * code. The throw unwinds the body before the report is written, so its local objects are gone by
 * then. The report form selects the wording, the layout of the codes and the exit code.
 */
#include "addon/library/internal_error.h"

#include <string>

#include "support/text.h"

namespace qta::addon {
namespace {

std::string explanation(ReportForm form, int code) {
  // A failed write in the port form gets this short text, but the line with the two codes still
  // follows it.
  if (form == ReportForm::port && code == RC_WRITEFAIL) return "\nThere is not enough disk space available.";
  std::string text = "\nAn internal error has occurred. Please make ";
  text += form == ReportForm::worksheet_import ? "note" : "a note";
  text += " of what you have asked\nthe product to do, and what it was doing at the time of the error\n";
  if (form == ReportForm::port)
    return text + "in as much detail as possible, and report these 2 error codes:";
  return text +
         "in as much detail as possible.  Check the reference manual\n"
         "using the following 2 error codes for assistance.";
}

std::string code_line(ReportForm form, const InternalError& error) {
  const auto shown = [form](int code, std::size_t width) {
    const std::string digits = std::to_string(code);
    return form == ReportForm::port ? right_aligned(digits, width) : digits;
  };
  // Module 601 with code -2 reads "Code 1: 601,  Code 2: -2" in the forms that do not align.
  return "\nCode 1: " + shown(error.module, 4) + ",  Code 2: " + shown(error.code, 5) + "\n";
}

int exit_code(ReportForm form, int code) {
  // Only the port form tells causes apart by exit code. There RC_NOOPEN, for one, falls to the
  // default and gives 55.
  if (form != ReportForm::port) return 1;
  switch (code) {
    case RC_WRITEFAIL: return 50;
    case RC_NOMEM: return 52;
    case RC_SHORTREAD: return 53;
    default: return 55;
  }
}

}  // namespace

void interror(int module, int code) { throw InternalError{module, code}; }

int run_reporting_errors(Station& station, ReportForm form, const std::function<int()>& body) {
  try {
    // Exceptions other than InternalError are not caught here and pass to the caller.
    return body();
  } catch (const InternalError& error) {
    station.streams().write_error(explanation(form, error.code) + code_line(form, error));
    return exit_code(form, error.code);
  }
}

}  // namespace qta::addon
