/*
 * Walks through an account's lines on the screen, and supplies the heading and the line layout for
 * the control reports. run shows a line, calls ask_about for it and leaves the decisions to the
 * three functions that the caller fills in, all of which must be set before the call.
 */
#include "apps/gl/line_review.h"

#include "apps/gl/report_parts.h"
#include "runtime/dates.h"
#include "runtime/screens.h"

namespace qta::gl {
namespace {

constexpr int first_row = 6;
constexpr int last_row = 16;

void show_line(Runtime& rt, int row, const GlTransactionRecord& line) {
  // The row is put in with two digits, 06 for row 6, to keep the figures behind it in their
  // places.
  rt_show(rt, "[H]<a" + two_digits(row) + "0401a000908d001808a002700q005412!", line.source_code,
          line.reference, line.entry_date, line.description, line.amount);
}

}  // namespace

void LineReview::run(const Table<GlTransactionRecord>& file, const std::string& account_key) const {
  Runtime& rt = file.runtime();
  int row = first_row;
  for (LineRow& line : file.scan(GlTransactionRecord::account_key_number, account_key)) {
    if (!offers(line)) continue;
    // Tested before a line is shown, so the question comes only when there is another line to
    // show: exactly 11 lines, on rows 6 to 16, end without it.
    if (row > last_row) {
      rt_show(rt, "[M1901BL]SCREEN FULL<>");
      if (!goes_on()) return;
      rt_show(rt, "[M0601K]<>");
      row = first_row;
    }
    // After an exit key that the user takes back, the same line is shown anew and asked about
    // again.
    for (show_line(rt, row, line); !ask_about(line, row); show_line(rt, row, line)) {
      if (!goes_on()) return;
    }
    ++row;
  }
  wait_at(rt, "[M2001KL]END OF TRANSACTIONS - PRESS 'ENTER'[H]<I003901>");
}

void print_review_heading(Report& report, std::string_view amount_columns) {
  report.print(Line().tab(47).text("ENTRY"));
  report.print(
      Line().text("SC REFERENCE  DATE   DESCRIPTION             SESSION   ACCOUNT").text(amount_columns));
  report.print(rule('='));
  report.print();
}

Line review_line(Runtime& rt, const GlTransactionRecord& line) {
  Line text;
  text.repeat(line.source_code, 1).tab(4).text(line.reference).tab(13).text(rt_datetext(rt, line.entry_date));
  return text.tab(22)
      .text(line.description)
      .tab(48)
      .text(std::to_string(line.entry_session))
      .tab(55)
      .text(line.account_key);
}

}  // namespace qta::gl
