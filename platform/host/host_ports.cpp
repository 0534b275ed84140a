#include "platform/host/host_ports.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/host/child_process.h"
#include "platform/host/job_spool.h"

namespace qta::host {
namespace {

constexpr int longest_wait_milliseconds = 100;

bool takes_output(const Descriptor& output) {
  pollfd request{output.number(), POLLOUT, 0};
  return ::poll(&request, 1, longest_wait_milliseconds) == 1 && request.revents == POLLOUT;
}

// A reader that has gone away must not end the station, so the signal for it is taken out of the queue.
std::size_t write_some(const Descriptor& output, std::string_view bytes) {
  if (!takes_output(output)) return 0;
  sigset_t broken_pipe;
  sigset_t previous;
  ::sigemptyset(&broken_pipe);
  ::sigaddset(&broken_pipe, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &broken_pipe, &previous);
  const ssize_t count = uninterrupted([&] { return ::write(output.number(), bytes.data(), bytes.size()); });
  if (count < static_cast<ssize_t>(bytes.size())) {
    const timespec at_once{};
    ::sigtimedwait(&broken_pipe, nullptr, &at_once);
  }
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return count < 0 ? 0 : static_cast<std::size_t>(count);
}

speed_t line_speed(int baud_rate) {
  switch (baud_rate) {
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    default: return B9600;
  }
}

// Bytes go out as they are. Flow control stays as the host has set it up for the device.
void set_up_line(const Descriptor& device, const std::optional<SerialSettings>& settings) {
  termios line{};
  if (::tcgetattr(device.number(), &line) != 0) return;
  line.c_oflag &= ~OPOST;
  line.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  if (settings) {
    line.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD);
    line.c_cflag |= CLOCAL | (settings->data_bits == 7 ? CS7 : CS8);
    if (settings->stop_bits == 2) line.c_cflag |= CSTOPB;
    if (settings->parity != 'N') line.c_cflag |= PARENB;
    if (settings->parity == 'O') line.c_cflag |= PARODD;
    ::cfsetspeed(&line, line_speed(settings->baud_rate));
  }
  ::tcsetattr(device.number(), TCSANOW, &line);
}

// A file that is appended to, or a device. A file gets each job whole, after or before those of other
// stations: the job is spooled and appended in one piece at its end. A device is held for the whole job,
// and does not take another station's bytes meanwhile.
class PathPort final : public Port {
 public:
  explicit PathPort(std::string path) : path_(std::move(path)) {}
  ~PathPort() override { static_cast<void>(end_job()); }

  void configure(const SerialSettings& settings) override {
    settings_ = settings;
    if (output_ && !spooled_) set_up_line(output_, settings_);
  }

  // Asking does not create the file.
  bool ready() override {
    if (!output_ && !status_of(path_))
      return may_create() && ::access(parent_directory(path_).c_str(), W_OK) == 0;
    return open() && takes_output(output_);
  }

  std::size_t write(std::string_view bytes) override {
    if (!open()) return 0;
    if (spooled_) return spool_.append(bytes) ? bytes.size() : 0;
    if (!held_ && !(held_ = try_to_hold_for_job(output_))) return 0;
    return write_some(output_, bytes);
  }

  bool end_job() override {
    if (!output_) return true;
    const bool delivered = !spooled_ || spool_.append_to(output_);
    spool_.clear();
    held_ = false;
    bool synced = ::fsync(output_.number()) == 0 || errno == EINVAL || errno == EROFS;
    // A file that the job made lasts a power cut only once its name is on the disk too.
    if (std::exchange(created_, false) && synced) synced = !failed(sync_directory(parent_directory(path_)));
    return output_.close() && synced && delivered;
  }

 private:
  // An unplugged printer's device is missing, and no file may take its place.
  bool may_create() const { return !path_.starts_with("/dev/") || path_.starts_with("/dev/shm/"); }

  bool open() {
    if (output_) return true;
    output_ = open_descriptor(path_, O_WRONLY | O_APPEND);
    if (!output_ && errno == ENOENT && may_create()) {
      output_ = open_descriptor(path_, O_WRONLY | O_APPEND | O_CREAT | O_EXCL);
      created_ = static_cast<bool>(output_);
      // Another station made it meanwhile.
      if (!output_ && errno == EEXIST) output_ = open_descriptor(path_, O_WRONLY | O_APPEND);
    }
    if (!output_) return false;
    FileStatus status{};
    spooled_ = ::fstat(output_.number(), &status) == 0 && S_ISREG(status.st_mode);
    if (!spooled_) set_up_line(output_, settings_);
    return true;
  }

  std::string path_;
  std::optional<SerialSettings> settings_;
  Descriptor output_;
  bool created_ = false;  // by this job, whose end must put its name on the disk
  bool spooled_ = false;
  JobSpool spool_;
  bool held_ = false;
};

// A command that runs once for each job, when the job is complete, and reads it from its standard input.
// The commands of stations whose station.conf lies in one directory run one after another.
class CommandPort final : public Port {
 public:
  CommandPort(std::string command, std::string directory, const Environment& environment)
      : command_(std::move(command)), directory_(std::move(directory)), environment_(environment) {}
  ~CommandPort() override { static_cast<void>(end_job()); }

  void configure(const SerialSettings&) override {}
  bool ready() override { return true; }

  // Bytes that the spool did not take are offered again, or the job is given up by the printer channel.
  std::size_t write(std::string_view bytes) override {
    started_ = true;
    return spool_.append(bytes) ? bytes.size() : 0;
  }

  bool end_job() override {
    if (!std::exchange(started_, false)) return true;
    const bool complete = run();
    spool_.clear();
    return complete;
  }

 private:
  bool run() {
    const Descriptor directory = open_descriptor(directory_, O_RDONLY | O_DIRECTORY);
    if (directory && !hold_directory(directory)) return false;
    const Descriptor* const job = spool_.rewound();
    if (job == nullptr) return false;
    const auto child = start_in_background({{"/bin/sh", "-c", command_}, directory_, environment_}, *job);
    return child && wait_for_exit(*child) == 0;
  }

  std::string command_;
  std::string directory_;
  const Environment& environment_;
  JobSpool spool_;
  bool started_ = false;
};

}  // namespace

HostPorts::HostPorts(const StationConfig& config, const Environment& environment) {
  for (const PortSetting& setting : config.ports) {
    std::unique_ptr<Port>& port = ports_[{setting.kind, setting.number}];
    if (setting.is_command)
      port = std::make_unique<CommandPort>(setting.target, parent_directory(config.file), environment);
    else
      port = std::make_unique<PathPort>(setting.target);
  }
}

Port* HostPorts::find(PortKind kind, int number) {
  const auto found = ports_.find({kind, number});
  return found == ports_.end() ? nullptr : found->second.get();
}

}  // namespace qta::host
