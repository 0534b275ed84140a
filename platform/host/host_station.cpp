/*
 * Sets up the station on a Linux host and checks whether its directory can be shared and written.
 * A StationPlace goes from find_station_place to open_host_station, which reads the configuration
 * it names and builds a HostStation from it. That object owns the clock, the devices, the console
 * and the streams, and hands out references to them. Its checks start from the host path of the
 * station's directory or from trial files, and answer with a yes or no or with a message for the
 * user. The mount table's rules are applied by the host functions it calls.
 */
#include "platform/host_station.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/endings.h"
#include "platform/host/host_clock.h"
#include "platform/host/host_devices.h"
#include "platform/host/mount_table.h"
#include "platform/host/posix.h"
#include "platform/terminal/standard_streams.h"
#include "platform/terminal/terminal_console.h"

namespace qta {
namespace {

// environ is an array ended by a null pointer. The entries are copied, so later changes to the
// process's own environment do not show in the station's.
Environment process_environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) entries.emplace_back(*entry);
  return Environment(std::move(entries));
}

// Sharing modes rest on the same host locks as byte ranges do, so one test answers for both.
bool honours_locks(FileSystem& files, std::string_view path) {
  // Two handles of one file stand for two stations. The test passes when the lock taken through
  // the first is refused to the second.
  constexpr std::uint64_t unused_byte = 0xFFFF'FFFF;
  const auto first = files.open(path, {});
  const auto second = files.open(path, {});
  // A first open that is refused for sharing already shows that somebody else's lock is honoured,
  // so the answer is yes without a lock of our own.
  if (!first || !second) return first.error() == DosError::sharing_violation;
  // A failure here skips the second attempt. If it is a lock_violation, another holder has the
  // byte and the host respected that, which counts as a yes too.
  DosError error = (*first)->lock(unused_byte, 1);
  if (!failed(error)) error = (*second)->lock(unused_byte, 1);
  return error == DosError::lock_violation;
}

// Read afresh at each call, so a remount is noticed. If the file cannot be opened the text is
// empty, and mount_of then finds no mount in it.
std::string mount_table() {
  std::ifstream input("/proc/self/mountinfo");
  std::ostringstream text;
  text << input.rdbuf();
  return text.str();
}

std::string refusal_message(const host::Mount& mount, const std::string& reasons) {
  return "Quernvale Tallyvane Accounting cannot share " + mount.point + " with other machines:\n" + reasons +
         ".\nA station that misses what other machines write or lock damages the books, whatever\n"
         "station.conf says. Mount the drive as the README's \"Several machines\" says.";
}

// This text offers the station.conf setting and refusal_message does not, because sharing_hazard
// heeds the setting only for hazards it could not see for itself.
std::string hazard_message(const host::Mount& mount, const std::string& reasons) {
  return "Quernvale Tallyvane Accounting may not be safe on " + mount.point +
         " while other machines share it:\n" + reasons +
         ".\nA station that misses what other machines write or lock damages the books.\n"
         "Mount the drive as the README's \"Several machines\" says, then put the line\n"
         "\"shared drive = checked\" into station.conf.";
}

// `error` is the errno of the failed access check. Three values get a wording of their own; the
// rest get the system's text.
std::string unwritable_message(const std::string& directory, const std::string& host_directory, int error) {
  const std::string cause = error == EROFS                      ? "the file system there is mounted read-only"
                            : error == EACCES || error == EPERM ? "this user may not write there"
                                                                : std::strerror(error);
  return "Quernvale Tallyvane Accounting cannot write its files in " + directory + " (" + host_directory +
         "): " + cause + ".\nEvery station needs write permission to all of drive C.";
}

class HostStation final : public Station {
 public:
  // devices_ receives *this before console_ and streams_ exist, so the devices may keep the
  // reference but must not ask for either while they are being constructed. A null console means
  // that a terminal console is made here.
  HostStation(const host::StationConfig& config, const std::string& working_directory,
              std::unique_ptr<Console> console)
      : devices_(*this, clock_, config, working_directory),
        shared_drive_checked_(config.shared_drive_checked),
        console_(console ? std::move(console) : make_terminal_console(config.monochrome)),
        streams_(make_standard_streams(*console_)) {
    environment = process_environment();
  }

  FileSystem& files() override { return devices_.files; }
  Console& console() override { return *console_; }
  Streams& streams() override { return *streams_; }
  Ports& ports() override { return devices_.ports; }
  Clock& clock() override { return clock_; }
  Programs& programs() override { return devices_.programs; }

  bool file_sharing_works() override {
    auto scratch = files().create_unique("");
    if (!scratch) {
      // A full or protected disk is another matter than a lack of locks: a file that is there serves too.
      const auto present = files().find("*.*");
      return present && honours_locks(files(), present->front().name);
    }
    // The creating handle is given up first, so that honours_locks compares just the two handles
    // it opens itself. The file is removed after the test, and a failed removal does not change
    // the answer.
    scratch->file.reset();
    const bool works = honours_locks(files(), scratch->path);
    static_cast<void>(files().remove(scratch->path));
    return works;
  }

  // What the station sees for itself is refused whatever station.conf says; "shared drive = checked"
  // answers only for what it cannot see.
  std::optional<std::string> sharing_hazard() override {
    // mount_of compares paths as text, so a directory reached through a link has to be resolved
    // before it can match its mount's point. If any of the three steps gives nothing, no hazard is
    // reported.
    const auto directory = devices_.files.host_path("");
    const auto real_directory = directory ? host::real_path(*directory) : std::nullopt;
    const auto mount = real_directory ? host::mount_of(mount_table(), *real_directory) : std::nullopt;
    if (!mount) return std::nullopt;
    // Reading the command line of each process is spared for kernel file systems, whose options
    // stand in the mount table. FUSE clients may show theirs only on the command line.
    const bool has_client = mount->type.starts_with("fuse.");
    const host::SharingHazards hazards = host::sharing_hazards(
        *mount, has_client ? host::command_lines("/proc") : std::vector<host::CommandLine>{});
    if (const auto seen = host::sharing_hazard(hazards.seen)) return refusal_message(*mount, *seen);
    if (shared_drive_checked_) return std::nullopt;
    if (const auto unseen = host::sharing_hazard(hazards.unseen)) return hazard_message(*mount, *unseen);
    return std::nullopt;
  }

  std::optional<std::string> unwritable_directory() override {
    const auto directory = devices_.files.host_path("");
    if (!directory || access(directory->c_str(), W_OK) == 0) return std::nullopt;
    // Saved at once, since the calls below may overwrite errno before the message is made.
    const int error = errno;
    const auto name = files().full_path(".");
    return unwritable_message(name ? *name : std::string(1, files().current_drive()) + ":", *directory,
                              error);
  }

 private:
  // The order of these members matters: devices_ is given clock_, and streams_ is made from
  // *console_. Destruction runs the other way, so each user goes before what it uses.
  host::HostClock clock_;
  host::HostDevices devices_;
  bool shared_drive_checked_;
  std::unique_ptr<Console> console_;
  std::unique_ptr<Streams> streams_;
};

}  // namespace

StationPlace find_station_place() {
  const auto working_directory = host::real_path(".");
  if (!working_directory) throw StationExit{1, "The working directory no longer exists.\n"};
  // A variable that is set but empty counts as unset. A named file is taken without looking
  // whether it exists, and the search below is skipped.
  if (const char* named = std::getenv(host::station_variable); named != nullptr && *named != '\0')
    return {named, *working_directory};

  // From /srv/books/east this tries /srv/books/east, /srv/books, /srv and then the root, and the
  // nearest station.conf wins. The root is tested before the loop breaks.
  for (std::string directory = *working_directory;; directory = host::parent_directory(directory)) {
    const std::string file = directory + "/station.conf";
    if (host::status_of(file)) return {file, *working_directory};
    if (directory == "/") break;
  }
  throw StationExit{1, "There is no station.conf in or above " + *working_directory + ", and " +
                           host::station_variable + " names none.\n"};
}

std::unique_ptr<Station> open_host_station(const StationPlace& place, std::unique_ptr<Console> console) {
  return std::make_unique<HostStation>(host::read_station_config(place.configuration_file),
                                       place.working_directory, std::move(console));
}

}  // namespace qta
