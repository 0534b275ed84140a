#include <map>

#include "driver_fixture.h"

namespace qta::test {
namespace {

constexpr std::int64_t second = 1'000'000;
// The Y at the end is the answer offered, which Enter accepts.
const std::string error_question = "DO YOU WISH TO CONTINUE PRINTING (Y/N): Y";
const std::string viewer_hint = "Press ESC to interrupt printing";

// Takes three bytes at a time, except before `back_at`.
struct BenchPrinter : Port {
  void configure(const SerialSettings& line) override { settings = line; }
  bool ready() override { return clock->microseconds() >= back_at; }
  // Returns how many bytes were accepted, at most three and none during a pause. The caller has to
  // offer the rest again, so lost or repeated bytes would show on the paper.
  std::size_t write(std::string_view bytes) override {
    const std::string_view taken = bytes.substr(0, ready() ? 3 : 0);
    paper += taken;
    return taken.size();
  }
  // The mark is put on the paper even when the job is reported as failed.
  bool end_job() override {
    paper += "<end>";
    return jobs_get_through;
  }
  void pause(std::int64_t microseconds) { back_at = clock->microseconds() + microseconds; }

  // Has to be set before ready, write or pause is called; StationWithPrinters does so for the
  // ports it creates.
  Clock* clock = nullptr;
  std::int64_t back_at = 0;
  bool jobs_get_through = true;
  SerialSettings settings;
  std::string paper;
};

class StationWithPrinters : public TestStation, Ports {
 public:
  explicit StationWithPrinters(const Home& home) : TestStation(home) {
    // Naming a printer here creates it. Ports left out, such as COM2, are not found later.
    for (const char* name : {"LPT1", "LPT2", "COM1", "COM3"}) printers[name].clock = &clock();
  }

  Ports& ports() override { return *this; }
  Port* find(PortKind kind, int number) override {
    const auto found = printers.find((kind == PortKind::serial ? "COM" : "LPT") + std::to_string(number));
    return found != printers.end() ? &found->second : nullptr;
  }

  std::map<std::string, BenchPrinter> printers;
};

// The line text needs three characters, for parity, data bits and stop bits: E72 is even parity, 7
// and 2.
PrinterEntry printer_on(std::string_view port, int baud_rate = 2400, std::string_view line = "E72") {
  PrinterEntry entry = default_printer_setup("T1").printers[0];
  entry.printer_port = port;
  entry.baud_rate = static_cast<std::int16_t>(baud_rate);
  entry.parity = line[0];
  entry.data_bits = line[1];
  entry.stop_bits = line[2];
  return entry;
}

// Each line is width characters long with # in the last place, so the right edge of a page can be
// recognised.
std::string numbered_lines(int count, int width = 10) {
  std::string text;
  for (int line = 1; line <= count; ++line) text += padded("Line " + two_digits(line), width - 1) + "#\r\n";
  return text;
}

class Printing : public DriverFixtureOn<StationWithPrinters> {
 protected:
  // References into the map, good for the whole test because a std::map does not move its entries.
  BenchPrinter& lpt1 = station.printers["LPT1"];
  BenchPrinter& lpt2 = station.printers["LPT2"];
};

TEST_F(Printing, ChecksTheEntrysPortAndLineSettings) {
  // The codes tell the faults apart: 1 unknown kind, 2 bad number, 3 data bits, 4 stop bits, 5
  // parity, 6 baud rate and 7 no such port. AUX1 is checked like a serial port, while lpt2 passes
  // with empty line settings, which do not matter to it.
  const std::pair<PrinterEntry, int> cases[] = {{printer_on("XYZ1"), 1},
                                                {printer_on("LPT5"), 2},
                                                {printer_on("COM"), 2},
                                                {printer_on("COM1", 300, "N61"), 3},
                                                {printer_on("AUX1", 300, "N80"), 4},
                                                {printer_on("COM1", 300, " 81"), 5},
                                                {printer_on("COM1", 19200), 6},
                                                {printer_on("COM2"), 7},
                                                {printer_on("lpt2", 0, "   "), 0},
                                                {printer_on("PRN4"), 0},
                                                {printer_on("com1"), 0}};
  for (const auto& [entry, result] : cases) {
    EXPECT_EQ(driver->dsv_printer("", entry), result) << entry.printer_port.view();
  }
  const SerialSettings& line = station.printers["COM1"].settings;
  EXPECT_EQ(std::tuple(line.baud_rate, line.parity, line.data_bits, line.stop_bits),
            std::tuple(2400, 'E', 7, 2));
  EXPECT_EQ(driver->dsv_ports(), (PortAddresses{0x3F8, 0, 0, 0, 0x378, 0x278, 0, 0}));
}

TEST_F(Printing, GoesToTheChosenPortAndEndsEachJob) {
  EXPECT_EQ(driver->print("unchosen"), PrintStatus::printed);
  driver->dsv_printer("", printer_on("PRN2"));
  EXPECT_EQ(driver->print("left open"), PrintStatus::printed);
  driver.next_program();
  EXPECT_EQ(driver->print("next program"), PrintStatus::printed);
  driver->dsv_printer("REPORT.TXT", printer_on("LPT2"));
  EXPECT_EQ(driver->print("device text"), PrintStatus::printed);
  lpt1.jobs_get_through = false;
  EXPECT_EQ(driver->end_print_job(), PrintStatus::not_ready);
  // Choosing PRN2 ended the first job. The text for REPORT.TXT came here and not to the LPT2 of
  // its entry, and its job was marked although end_print_job reported a failure.
  EXPECT_EQ(lpt1.paper, "unchosen<end>device text<end>");
  // The end of a program closes the job but keeps the chosen port.
  EXPECT_EQ(lpt2.paper, "left open<end>next program<end>");
}

TEST_F(Printing, WaitsForTheTimeOutBeforeAskingAndLosesNothing) {
  const std::int64_t start = station.clock().microseconds();
  station.script().see("PRINTER ERROR").see(error_question).then([&] {
    // The pause of 14 seconds passes without a question. The next one lasts longer, so the
    // question comes after 15 seconds of waiting, 29 after the start.
    EXPECT_EQ((station.clock().microseconds() - start) / second, 14 + 15);
  });
  station.script()
      .type("xy")
      .see(error_question)
      .then([&] { lpt2.pause(0); })
      .type("{Enter}")
      .not_see("PRINTER");
  converse([&] {
    EXPECT_EQ(driver->dsv_printer("", printer_on("LPT2")), 0);
    for (const auto& [text, pause] :
         {std::pair("first ", 14), std::pair("second ", 100), std::pair("third", 0)}) {
      EXPECT_EQ(driver->print(text), PrintStatus::printed);
      lpt2.pause(pause * second);
    }
  });
  EXPECT_EQ(lpt2.paper, "first second third");
}

TEST_F(Printing, ReachesNoPortAfterTheUserGaveUpUntilItIsReset) {
  // One second is far below the time-out, so dsv_printer must ask at once rather than wait for the
  // printer.
  lpt1.pause(second);
  station.script().see(error_question).type("n");
  converse([&] { EXPECT_EQ(driver->dsv_printer("", printer_on("LPT1")), -1); });
  lpt1.pause(0);
  // The printer is ready again, but the refusal holds: it is reported once as not ready, then as
  // dropped, until dsv_prnreset.
  EXPECT_EQ(driver->print("one"), PrintStatus::not_ready);
  EXPECT_EQ(driver->print("two"), PrintStatus::dropped);
  EXPECT_EQ(driver->end_print_job(), PrintStatus::dropped);
  driver->dsv_prnreset();
  EXPECT_EQ(driver->print("three"), PrintStatus::printed);
  EXPECT_EQ(lpt1.paper, "three");
}

TEST_F(Printing, IsLeftToTheFirstPortWhereASpoolerIsInstalled) {
  home.write("C/QTA/PRINT.RTM", "");
  // PRINT.RTM was written after the driver had been installed; the driver takes it into account
  // from the next program on.
  driver.next_program();
  EXPECT_EQ(driver->dsv_printer("", printer_on("LPT2")), 0);
  EXPECT_EQ(driver->print("spooled"), PrintStatus::printed);
  lpt1.pause(second);
  // Pausing LPT1 makes this fail, which shows that the text goes there and not to LPT2. No key is
  // scripted, so no question may appear.
  EXPECT_EQ(driver->print("no window"), PrintStatus::not_ready);
  EXPECT_EQ(lpt1.paper + lpt2.paper, "spooled");
}

TEST_F(Printing, ToTheScreenShowsEachPageAndThenTheProgramAgain) {
  driver->dsv_form("[M0101]Program<>", {});
  station.script()
      .see(viewer_hint)
      .see("Line 24")
      .not_see("Line 25")
      .type("{End}")
      .see("Line 66")
      .type("{Enter}");
  station.script().see("Line 67").see("Line 70").type("{Enter}").see("Program").not_see("Line");
  converse([&] {
    EXPECT_EQ(driver->dsv_printer("con", {}), 0);
    // The form feed in front must not produce an empty page. A page holds 66 lines, of which the
    // viewer shows 24 at a time.
    EXPECT_EQ(driver->print("\f" + numbered_lines(70)), PrintStatus::printed);
    // Four lines are left for the second page, 67 to 70, so the last is on row 3 before
    // dsv_screenend waits for Enter.
    EXPECT_EQ(station.row(3), "Line 70  #");
    driver->dsv_screenend(false);
  });
}

TEST_F(Printing, TheViewerStaysInsideThePrintedArea) {
  const std::pair<const char*, std::string> steps[] = {{"{Up}{Left}", "Line 01"},
                                                       {"{Down}{Right}", "ine 02"},
                                                       {"{PgDn}", "ine 26"},
                                                       {"{PgDn}{Down}", "ine 27"},
                                                       {"{Tab}{Right}", blanks(79) + "#"},
                                                       {"{Shift-Tab}{PgUp}", "Line 03"},
                                                       {"{Ctrl-Right}", blanks(79) + "#"},
                                                       {"{Ctrl-Left}", "Line 03"},
                                                       {"{Tab}{Ctrl-End}", "Line 27"},
                                                       {"{Tab}{Home}", "Line 01"}};
  station.script().see("Tab - More").type("{Tab}").not_see("Tab - More").type("{Home}");
  for (const auto& [keys, row] : steps) {
    // Captured by value, since the script runs this inside converse, after the loop has ended.
    station.script().type(keys).then([this, keys, row] { EXPECT_EQ(station.row(0), row) << keys; });
  }
  station.script().type("{Enter}");
  converse([&] {
    driver->dsv_printer("CON", {});
    EXPECT_EQ(driver->print(numbered_lines(50, 132) + "\f"), PrintStatus::printed);
  });
}

TEST_F(Printing, EscapeInTheViewerDropsTheRestOfTheReport) {
  station.script().see(viewer_hint).then([&] { EXPECT_EQ(station.row(1), "wrapped"); }).type("{Esc}");
  converse([&] {
    driver->dsv_printer("CON", {});
    // A printed line is 132 characters wide, so the text after that many blanks continues on the
    // next row.
    EXPECT_EQ(driver->print(blanks(132) + "wrapped\fsecond page\f"), PrintStatus::interrupted);
    EXPECT_EQ(driver->print("third page\f"), PrintStatus::interrupted);
    // The interruption lasts to the end of the job, and nothing is sent to the printer instead.
    EXPECT_EQ(driver->end_print_job(), PrintStatus::interrupted);
  });
  EXPECT_EQ(lpt1.paper, "");
  EXPECT_EQ(station.row(1), "");
}

TEST_F(Printing, AFormInTheMiddleOfAScreenReportIsSeenWhole) {
  driver->dsv_form("[M0101]Before<>", {});
  driver->dsv_printer("CON", {});
  EXPECT_EQ(driver->print(numbered_lines(2)), PrintStatus::printed);
  driver->dsv_form("[M0201]After<>", {});
  // The rows joined must read just this, so no printed line may cover them while the form is
  // shown.
  EXPECT_EQ(station.row(0) + station.row(4) + station.row(5), "BeforeAfter");
  driver->dsv_screenend(true);
  EXPECT_EQ(station.row(5), "After");
}

}  // namespace
}  // namespace qta::test
