/*
 * Assembles a station for tests whose clock, streams and console live in memory, while its drives,
 * ports and programs are the host devices, set up from the home's station.conf. The host devices
 * get a function that passes a drive through the fault plan, so that ordered faults strike below
 * the file system, and the plan can hang up the console. A program's body runs through run(), in
 * the test's own process: the exceptions that end a program become an exit code, and then the
 * console settles its script.
 */
#include "tests/harness/test_station.h"

#include "platform/endings.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_devices.h"
#include "tests/harness/faulty_drive.h"
#include "tests/harness/scripted_console.h"

namespace qta::test {
namespace {

class TestClock final : public Clock {
 public:
  TestClock() { set({.year = 1994, .month = 6, .day = 15, .hour = 12}); }

  void set(const DateTime& time) {
    std::tm calendar = host::to_calendar(time);
    // What has been slept is taken off here because now() adds it again. Noon set after a sleep of
    // two seconds is stored as noon less two seconds, and now() answers noon. microseconds() is
    // not touched, so intervals that are being measured survive a change of date.
    start_ = ::timegm(&calendar) * per_second + time.hundredths * per_hundredth - slept_;
  }
  // There is no way back, and set() no longer shows afterwards. microseconds() changes from the
  // time slept to the host's count, so do not compare values from before and after the switch.
  void become_real() { real_.emplace(); }

  DateTime now() override {
    if (real_) return real_->now();
    const std::time_t seconds = (start_ + slept_) / per_second;
    std::tm calendar{};
    DateTime time = host::from_calendar(*::gmtime_r(&seconds, &calendar));
    // The rest below a second, cut to hundredths: 1,250,000 microseconds slept after a full second
    // show as 25. Shorter sleeps do not show at once, but they add up.
    time.hundredths = static_cast<int>((start_ + slept_) % per_second / per_hundredth);
    return time;
  }
  std::int64_t microseconds() override { return real_ ? real_->microseconds() : slept_; }
  void sleep(std::int64_t microseconds) override {
    if (real_) real_->sleep(microseconds);
    slept_ += microseconds;
  }

 private:
  static constexpr std::int64_t per_second = 1'000'000;
  static constexpr std::int64_t per_hundredth = 10'000;

  std::int64_t start_ = 0;
  std::int64_t slept_ = 0;
  std::optional<host::HostClock> real_;
};

struct MemoryStreams final : Streams {
  void write_output(std::string_view text) override { output += text; }
  void write_error(std::string_view text) override { error_output += text; }

  std::optional<char> read_key() override {
    if (!input_left()) return std::nullopt;
    const char key = input.front();
    input.erase(0, 1);
    // Control-C and the end of the input both return nothing; only interrupted() tells them apart,
    // and it stays true from then on.
    if (key == control_c) return interrupt();
    return key;
  }

  std::optional<std::string> read_line() override {
    if (!input_left()) return std::nullopt;
    // Without a line end the rest of the input is the line: "ab\ncd" gives "ab", then "cd". The
    // erase below may then ask for one character too many, which std::string allows.
    const std::size_t end = std::min(input.find('\n'), input.size());
    std::string line = input.substr(0, end);
    input.erase(0, end + 1);
    // A Control-C anywhere gives up the whole line, which has already been taken from the input.
    if (line.find(control_c) != std::string::npos) return interrupt();
    if (line.ends_with('\r')) line.pop_back();
    return line;
  }

  void discard_input() override {}
  void catch_interrupts() override {}
  bool interrupted() override { return was_interrupted; }

  bool input_left() {
    // A copy runs, because the action may replace itself.
    if (const std::function<void()> action = before_read) action();
    return !input.empty();
  }
  std::nullopt_t interrupt() {
    was_interrupted = true;
    return std::nullopt;
  }

  static constexpr char control_c = '\x03';
  std::string input;
  std::string output;
  std::string error_output;
  std::function<void()> before_read;
  bool was_interrupted = false;
};

}  // namespace

// The order of the members matters: the host devices are built with the clock and the fault plan,
// so both must exist before them and outlive them. The console comes later still, which is fine as
// long as the fault plan's function is not called during construction.
struct TestStation::Devices {
  Devices(Station& station, const Home& home, int machine)
      : faults([this] { console.hang_up(); }),
        host(station, clock, host::read_station_config(home.path_on(machine, "station.conf")),
             home.path_on(machine, "C/QTA"),
             [this](std::unique_ptr<Drive> drive) { return faults.wrap(std::move(drive)); }) {}

  TestClock clock;
  MemoryStreams streams;
  FaultPlan faults;
  host::HostDevices host;
  ScriptedConsole console;
};

// The station hands itself over while devices_ is still empty, so nothing built here may call its
// accessors yet. sharing_supported and mount_hazard are declared earlier and already have their
// values.
TestStation::TestStation(const Home& home, int machine)
    : devices_(std::make_unique<Devices>(*this, home, machine)) {}
// Defined here because a unique_ptr can only delete Devices where the type is complete.
TestStation::~TestStation() = default;

int TestStation::run(const std::function<int()>& body) {
  int exit_code = 0;
  try {
    exit_code = body();
  } catch (const ProgramExit& ending) {
    exit_code = ending.code;
  } catch (const StationExit& ending) {
    streams().write_error(ending.message);
    exit_code = ending.code;
  } catch (const HangUp&) {
    exit_code = HangUp::exit_code;
  }
  // Reached after a hang-up too, but not when another kind of exception leaves the body.
  devices_->console.finish();
  return exit_code;
}

Script& TestStation::script() { return devices_->console.script(); }
DiskFaults& TestStation::faults() { return devices_->faults; }

std::string TestStation::screen() const { return devices_->console.screen(); }
std::string TestStation::row(int number) const { return devices_->console.row(number); }
int TestStation::bells() const { return devices_->console.bells(); }

void TestStation::give_input(std::string_view text) { devices_->streams.input += text; }
void TestStation::before_read(std::function<void()> action) {
  devices_->streams.before_read = std::move(action);
}
const std::string& TestStation::output() const { return devices_->streams.output; }
const std::string& TestStation::error_output() const { return devices_->streams.error_output; }

void TestStation::set_now(const DateTime& now) { devices_->clock.set(now); }
void TestStation::use_real_clock() { devices_->clock.become_real(); }

FileSystem& TestStation::files() { return devices_->host.files; }
Console& TestStation::console() { return devices_->console; }
Streams& TestStation::streams() { return devices_->streams; }
Ports& TestStation::ports() { return devices_->host.ports; }
Clock& TestStation::clock() { return devices_->clock; }
Programs& TestStation::programs() { return devices_->host.programs; }
bool TestStation::file_sharing_works() { return sharing_supported; }

}  // namespace qta::test
