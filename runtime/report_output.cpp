/*
 * Turns the pages of a report into bytes for the screen viewer, a disk file or a printer, as
 * open_report_output chooses by the device letter. For each page the caller runs begin_page,
 * write_line and end_page, and at the end deliver. The screen gathers everything in memory until
 * deliver, while disk and printer send each line at once and remember a failure in lost_. Those
 * two need begin_page first, since it opens the file or starts the print job.
 */
#include "runtime/report_output.h"

#include "driver/services.h"
#include "runtime/messages.h"

namespace qta {
namespace {

const std::string line_end = "\r\n";
const std::string form_feed = "\f";
constexpr int normal_width = 80;

class ScreenOutput : public ReportOutput {
 public:
  explicit ScreenOutput(Runtime& rt) : rt_(rt) {}

  void write_line(std::string_view line) override { pages_.append(line).append(line_end); }
  void end_page() override { pages_ += form_feed; }

  bool deliver() override {
    if (pages_.empty()) return true;
    DriverServices& driver = rt_.driver();
    // Leaving the viewer early is the user's choice, not a failure.
    if (driver.dsv_printer("CON", {}) == service_ok) static_cast<void>(driver.print(pages_));
    static_cast<void>(driver.end_print_job());
    pages_.clear();
    return true;
  }

 private:
  Runtime& rt_;
  std::string pages_;
};

class DiskOutput : public ReportOutput {
 public:
  DiskOutput(FileSystem& files, std::string name) : files_(files), name_(std::move(name)) {}

  void begin_page() override {
    // A failed opening is remembered and not tried again. After deliver has closed the file, the
    // next page opens it anew and goes on at its end.
    if (!file_ && !lost_) lost_ = !open();
  }
  void write_line(std::string_view line) override { append(std::string(line) + line_end); }
  void end_page() override { append(form_feed); }

  bool deliver() override {
    if (file_ && failed(file_->close())) lost_ = true;
    file_.reset();
    return !lost_;
  }

 private:
  bool open() {
    DosResult<FileHandle> file = files_.exists(name_)
                                     ? files_.open(name_, {Access::read_write, Sharing::deny_all})
                                     : files_.create(name_, Creation::must_be_new);
    if (!file) return false;
    file_ = *std::move(file);
    const DosResult<std::uint64_t> size = file_->size();
    if (size) end_ = *size;
    return static_cast<bool>(size);
  }

  void append(std::string_view bytes) {
    // Once something is lost the write is skipped, which also keeps file_ from being used when it
    // never opened. In a file of 1000 bytes a line of 80 goes to 1000 and, with its line end, the
    // next to 1082.
    lost_ = lost_ || failed(file_->write_at(end_, bytes));
    end_ += bytes.size();
  }

  FileSystem& files_;
  std::string name_;
  FileHandle file_;
  std::uint64_t end_ = 0;
  bool lost_ = false;
};

class PrinterOutput : public ReportOutput {
 public:
  PrinterOutput(Runtime& rt, const PrinterEntry& printer, int width)
      : rt_(rt), printer_(printer), width_(width) {}

  // Ends a job that the caller did not deliver, for instance because an exception passed through.
  // After a deliver printing_ is false and nothing more is sent.
  ~PrinterOutput() override {
    try {
      static_cast<void>(deliver());
    } catch (...) {
      // The program is being unwound, and the printer has all that could be sent.
    }
  }

  void begin_page() override {
    if (lost_) return;
    // Comes before the job starts, so that the first sheet is in place when the setup codes go
    // out.
    if (printer_.page_type == 'S') ask_for_sheet();
    if (!printing_) begin_job();
  }

  void write_line(std::string_view line) override { send(std::string(line) + line_end); }

  void end_page() override {
    const std::string top_of_form = printer_.top_of_form.sequence();
    send(top_of_form.empty() ? form_feed : top_of_form);
  }

  bool deliver() override {
    if (!printing_) return !lost_;
    // A report 132 wide was started with the compress code, so the printer is set back while the
    // job is still open. One of 80 was started with the expand code and needs nothing here.
    if (width_ > normal_width) send(printer_.expand_code.sequence());
    // Cleared before the call, so that the destructor does not end the job a second time if the
    // call throws.
    printing_ = false;
    if (rt_.driver().end_print_job() != PrintStatus::printed) lost_ = true;
    return !lost_;
  }

 private:
  void ask_for_sheet() {
    // Kept across the notice, so that the key answering it does not replace the one that the
    // program still has to act on.
    const Key last_key = rt_.common.last_key;
    rt_notice(rt_, "Put a sheet of paper into the printer " + printer_.printer_name.trimmed() + ".");
    rt_.common.last_key = last_key;
  }

  void begin_job() {
    printing_ = rt_.driver().dsv_printer("", printer_) == service_ok;
    lost_ = !printing_;
    const bool wide = width_ > normal_width;
    send(printer_.setup_code.sequence() + (wide ? printer_.compress_code : printer_.expand_code).sequence());
  }

  void send(std::string_view bytes) { lost_ = lost_ || rt_.driver().print(bytes) != PrintStatus::printed; }

  Runtime& rt_;
  PrinterEntry printer_;
  int width_;
  bool printing_ = false;
  bool lost_ = false;
};

}  // namespace

const PrinterEntry& printer_of(const Runtime& rt, const ReportDestination& destination) {
  const char device = destination.report_device;
  // Device '3' takes entry 2 of the table; 'S' and 'D' take entry 0.
  return rt.common.printer_table.at(device >= '1' && device <= '4' ? device - '1' : 0);
}

std::unique_ptr<ReportOutput> open_report_output(Runtime& rt, const ReportDestination& destination,
                                                 int width) {
  switch (destination.report_device) {
    case ReportDestination::screen: return std::make_unique<ScreenOutput>(rt);
    case ReportDestination::disk: return std::make_unique<DiskOutput>(rt.files(), destination.file_name);
    default: return std::make_unique<PrinterOutput>(rt, printer_of(rt, destination), width);
  }
}

}  // namespace qta
