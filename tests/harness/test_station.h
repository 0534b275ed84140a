#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/station.h"
#include "tests/harness/script.h"

namespace qta::test {

// A temporary installation, removed at the end. It starts with an empty C:\QTA and this station.conf:
//
//   drive C = C
//   drive D = D
//   port LPT1 = lpt1.txt
//
// Host paths are relative to it: "C/QTA/COMP.D@@", "lpt1.txt".
//
// It lies in memory where it can, or in the temporary directory. QTA_TEST_MOUNTS may name, separated by
// ':', the mounts of one shared drive, each mount standing for another machine: the home then lies on that
// drive, each machine has its own path to it, and station.conf also says "shared drive = checked". Machines
// are numbered from 0, and any number will do: it stands for the machine of that number modulo their count.
class Home {
 public:
  Home();
  ~Home();
  Home(const Home&) = delete;
  Home& operator=(const Home&) = delete;

  // As machine 0 sees it.
  std::string path(std::string_view relative = "") const;
  std::string path_on(int machine, std::string_view relative = "") const;
  int machines() const { return static_cast<int>(views_.size()); }
  bool exists(std::string_view relative) const;
  std::string read(std::string_view relative) const;
  // Makes the directories that lead to the file.
  void write(std::string_view relative, std::string_view content) const;
  void remove(std::string_view relative) const;
  // Adds a line to station.conf, for stations made afterwards.
  void configure(std::string_view line) const;
  // Links a built program ("R7.RTM") into C:\QTA, under another name if one is given.
  void add_program(std::string_view name, std::string_view as = "") const;
  // Lays a copy of a host directory's files over this home.
  void copy_from(const std::string& host_directory) const;

 private:
  std::string root_;
  std::vector<std::string> views_;  // of each machine
};

// Disk trouble on demand. A "write" is any change on a fixed drive: writing, resizing, syncing, creating,
// renaming or removing. They are counted from 1, and from 1 again after each of the three orders.
class DiskFaults {
 public:
  virtual ~DiskFaults() = default;

  // That one write fails.
  virtual void fail_write(int nth, DosError error = DosError::disk_full) = 0;
  // From that write on the disk is full: whatever would make a file longer, or create one, fails.
  virtual void fill_disk_at_write(int nth) = 0;
  // The station dies just before that write, as far as its files can tell: it and every later write
  // fail and change nothing, and the next wait for a key hangs up.
  virtual void stop_at_write(int nth) = 0;
  // The same, and the machine loses its power there: once power_back() is called, every file is as it was
  // at its last sync. Give the stations that follow another MachineSettings::boot.
  virtual void cut_power_at_write(int nth) = 0;
  virtual void power_back() = 0;
  // The drive's server restarts: every lock that the station's files hold is gone, and the files go on
  // working as before.
  virtual void forget_locks() = 0;

  virtual int writes() const = 0;
  // The host path of the file of each write, in order.
  virtual const std::vector<std::string>& write_log() const = 0;
  // Whether the fault that was ordered has happened.
  virtual bool struck() const = 0;
  // What every fixed drive reports as free from now on.
  virtual void report_space(DiskSpace space) = 0;
};

// A station in C:\QTA of a Home, with a memory console and streams, an empty environment, and a clock
// that starts on 15 June 1994 at noon and moves only when slept on. Several may share a Home, on one
// machine or on several.
class TestStation : public Station {
 public:
  explicit TestStation(const Home& home, int machine = 0);
  ~TestStation() override;

  Script& script();
  DiskFaults& faults();

  // Runs a program's body as a process would: the endings of endings.h become the exit code (129 for a
  // hang-up), a StationExit's message goes to error_output(), and the script must have been used up.
  int run(const std::function<int()>& body);

  // The visible screen in UTF-8: all of it with line ends, or one row without its trailing blanks.
  std::string screen() const;
  std::string row(int number) const;
  int bells() const;

  // The standard streams. Input ends when what was given is used up; `before_read` runs ahead of each
  // read, for changing a diskette at a prompt.
  void give_input(std::string_view text);
  void before_read(std::function<void()> action);
  const std::string& output() const;
  const std::string& error_output() const;

  void set_now(const DateTime& now);
  // For stations that wait for real processes or threads.
  void use_real_clock();

  FileSystem& files() override;
  Console& console() override;
  Streams& streams() override;
  Ports& ports() override;
  Clock& clock() override;
  Programs& programs() override;
  bool file_sharing_works() override;
  std::optional<std::string> sharing_hazard() override { return mount_hazard; }

  // Set to false to play a directory that ignores locks.
  bool sharing_supported = true;
  // Set to play a mount whose options are known to be unsafe for several machines.
  std::optional<std::string> mount_hazard;

 private:
  struct Devices;
  std::unique_ptr<Devices> devices_;
};

}  // namespace qta::test
