#include "runtime/report.h"

#include <algorithm>

#include "runtime/dates.h"
#include "runtime/messages.h"
#include "runtime/report_output.h"

namespace qta {
namespace {

// A page that cannot hold a heading and a few lines is a slip in the printer's set-up.
constexpr int shortest_page = 24;
constexpr int standard_page = 66;
constexpr int screen_width = 80;

// Data may hold any byte, and a control character would move the paper: it prints as a blank, and blanks at
// the end of the line are not printed at all.
std::string printable(std::string_view line) {
  const auto shows = [](unsigned char byte) { return byte > ' '; };
  const auto last = std::find_if(line.rbegin(), line.rend(), shows);
  std::string text(line.substr(0, static_cast<std::size_t>(line.rend() - last)));
  std::replace_if(
      text.begin(), text.end(), [](unsigned char byte) { return byte < ' '; }, ' ');
  return text;
}

}  // namespace

Report::Report(Runtime& rt, const ReportDestination& destination, Layout layout)
    : rt_(rt),
      layout_(std::move(layout)),
      on_screen_(destination.report_device == ReportDestination::screen),
      page_length_(on_screen_ ? rt.common.screen_page_lines
                              : printer_of(rt, destination).page_length.value()),
      output_(open_report_output(rt, destination, layout_.width)) {
  if (page_length_ < shortest_page) page_length_ = on_screen_ ? shortest_page : standard_page;
}

Report::~Report() = default;

void Report::print(std::string_view line) {
  if (line_ == 0) rt_rptopen();
  write(line);
}

void Report::print_detail(std::string_view line) {
  PAGECHECK(layout_.reserve);
  print(line);
}

bool Report::PAGECHECK(int reserve) {
  const bool full = line_ > 0 && line_ >= page_length_ - (on_screen_ ? 0 : reserve);
  if (full) rt_newpage();
  return full;
}

void Report::rt_newpage() {
  if (line_ > 0) end_page();
  line_ = 0;
}

void Report::hold() { held_ = true; }

void Report::release() {
  held_ = false;
  for (const auto& [kind, line] : std::exchange(kept_, {})) {
    if (kind == Kept::page_begins) output_->begin_page();
    if (kind == Kept::line) output_->write_line(line);
    if (kind == Kept::page_ends) output_->end_page();
  }
}

void Report::begin_page() {
  if (held_) return kept_.emplace_back(Kept::page_begins, ""), void();
  output_->begin_page();
}

void Report::end_page() {
  if (held_) return kept_.emplace_back(Kept::page_ends, ""), void();
  output_->end_page();
}

void Report::deliver() {
  release();
  rt_newpage();
  static_cast<void>(output_->deliver());  // closing the report tells of a failure
}

bool Report::rt_rptclose() {
  release();
  rt_newpage();
  if (output_->deliver()) return true;
  rt_message(rt_, "The report could not be written in full:\r" + layout_.title);
  return false;
}

void Report::rt_rptopen() {
  begin_page();
  line_ = 1;
  // On the screen the whole heading stays in view, however wide the lines under it are.
  const int width = (on_screen_ ? std::min(layout_.width, screen_width) : layout_.width) - 1;
  const std::string date = shown_date(rt_, rt_.common.work_date);
  const std::string page = "PAGE " + std::to_string(++page_number_);
  std::string first_line = centred(rt_.common.company_name, width);
  first_line.replace(0, date.size(), date).replace(width - page.size(), page.size(), page);
  write(first_line);
  write(centred(layout_.title, std::max<std::size_t>(width, layout_.title.size())));
  write("");
  if (layout_.heading) layout_.heading(*this);
}

void Report::write(std::string_view line) {
  if (held_) {
    kept_.emplace_back(Kept::line, printable(line));
  } else {
    output_->write_line(printable(line));
  }
  ++line_;
}

}  // namespace qta
