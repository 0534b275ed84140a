#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/report_destination.h"
#include "support/number_picture.h"

namespace qta {

class ReportOutput;

// A paged report:
//
//   Report report(rt, destination, {.title = "...", .heading = [](Report& page) { page.print("..."); }});
//   report.print_detail(Line().text(account).tab(20).number(amount_mask, amount));
//   report.rt_rptclose();
//
// Every page begins with the company, the title, the date and the page number, and then the program's own
// heading; a page begins only when there is something to print on it. A report never throws for a
// destination that fails: the work it records goes on, and closing it tells the user.
//
// A report to the screen is gathered and shown when it is closed, so that it never covers a form.
class Report {
 public:
  struct Layout {
    std::string title;
    int width = 80;
    int reserve = 5;  // lines left free at the foot of a printed page
    std::function<void(Report&)> heading;
  };

  Report(Runtime& rt, const ReportDestination& destination, Layout layout);
  // A report that was not closed keeps what reached the printer or the disk, and asks nothing.
  ~Report();

  const std::string& title() const { return layout_.title; }
  // Whether anything has been printed.
  bool started() const { return page_number_ > 0; }

  // One line, wherever the page stands.
  void print(std::string_view line = "");
  // One line, on a new page when this one is full.
  void print_detail(std::string_view line);

  // Ends the page when no more than `reserve` lines are left on it (on the screen: when it is full), and
  // tells whether it did.
  bool PAGECHECK(int reserve);
  void rt_newpage();

  // While held, what is printed is kept back; release() sends it on as it would have gone. For lines that
  // tell of work that is not yet on the disk.
  void hold();
  void release();

  // Lets the user see, or tear off, what has been printed so far. The report goes on with a new page.
  void deliver();
  // Delivers the rest. False, after a message, when some of the report could not be written.
  bool rt_rptclose();

 private:
  void rt_rptopen();
  void write(std::string_view line);
  void begin_page();
  void end_page();

  Runtime& rt_;
  Layout layout_;
  bool on_screen_;
  int page_length_;
  std::unique_ptr<ReportOutput> output_;
  int page_number_ = 0;
  int line_ = 0;  // the number that the next line gets; 0 between pages
  bool held_ = false;
  enum class Kept { page_begins, line, page_ends };
  std::vector<std::pair<Kept, std::string>> kept_;
};

}  // namespace qta
