// A loop that shows 100,000 values in one field of a form, on a terminal and on the memory console.

#include "screen/form.h"
#include "terminal_ratio.h"

namespace {

// A form uses nothing of its station but the console.
class ConsoleStation : public qta::Station {
 public:
  explicit ConsoleStation(qta::Console& console) : console_(console) {}

  qta::Console& console() override { return console_; }
  qta::FileSystem& files() override { std::abort(); }
  qta::Streams& streams() override { std::abort(); }
  qta::Ports& ports() override { std::abort(); }
  qta::Clock& clock() override { std::abort(); }
  qta::Programs& programs() override { std::abort(); }
  bool file_sharing_works() override { return false; }

 private:
  qta::Console& console_;
};

void show_values(qta::Console& console) {
  ConsoleStation station(console);
  qta::ColourTable colours;
  colours.fill({0x02, 0x02, 0x0F, 0x02, 0x20, 0x02});
  qta::Desk desk(station, colours, {});
  const qta::MarkupWindows windows(desk);

  int value = 0;
  const qta::FormVariables variables = {value};
  for (; value < bench::values_shown; ++value) {
    qta::run_form(desk, windows, {"[M0825]Working on receipt # <N000008!", variables});
  }
}

}  // namespace

int main() { return bench::report_terminal_ratio("in one field", show_values); }
