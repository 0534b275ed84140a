#pragma once

// Counts the system calls that this process makes, with the kernel's own counter on the tracepoint that every
// system call passes on its way in. Nothing is recorded: the kernel adds one to a number at each call.
// Opening the counter needs the right to watch the kernel's tracepoints (root, or a low perf_event_paranoid)
// and a mounted tracing file system, which names the tracepoint's number.

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace bench {

class SystemCalls {
 public:
  // The counter, or why it cannot be opened.
  static SystemCalls open(std::string& why_not) {
    SystemCalls calls;
    const std::optional<std::uint64_t> tracepoint = tracepoint_number(why_not);
    if (!tracepoint) return calls;
    perf_event_attr attributes{};
    attributes.type = PERF_TYPE_TRACEPOINT;
    attributes.size = sizeof attributes;
    attributes.config = *tracepoint;
    attributes.inherit = 1;  // threads that the work starts count with it
    const long descriptor = syscall(SYS_perf_event_open, &attributes, 0, -1, -1, PERF_FLAG_FD_CLOEXEC);
    if (descriptor < 0) {
      why_not = std::string("the kernel refuses the counter: ") + std::strerror(errno);
      return calls;
    }
    calls.descriptor_ = static_cast<int>(descriptor);
    return calls;
  }

  SystemCalls(SystemCalls&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  SystemCalls(const SystemCalls&) = delete;
  SystemCalls& operator=(const SystemCalls&) = delete;
  SystemCalls& operator=(SystemCalls&&) = delete;
  ~SystemCalls() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }

  bool counts() const { return descriptor_ >= 0; }

  // The calls made so far, this reading's own call included; nothing when the counter is not open.
  std::optional<std::uint64_t> so_far() const {
    std::uint64_t value = 0;
    if (descriptor_ < 0 || ::read(descriptor_, &value, sizeof value) != sizeof value) return std::nullopt;
    return value;
  }

  // The calls that the work makes, less the one reading that falls inside it.
  template <typename Work>
  std::optional<std::uint64_t> made_by(Work&& work) const {
    const std::optional<std::uint64_t> before = so_far();
    work();
    const std::optional<std::uint64_t> after = so_far();
    if (!before || !after) return std::nullopt;
    return *after - *before - 1;
  }

 private:
  SystemCalls() = default;

  static std::optional<std::uint64_t> tracepoint_number(std::string& why_not) {
    why_not = "no tracing file system is mounted at /sys/kernel/tracing";
    for (const char* directory : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"}) {
      const std::string path = std::string(directory) + "/events/raw_syscalls/sys_enter/id";
      errno = 0;
      std::ifstream file(path);
      std::uint64_t number = 0;
      if (file >> number) return number;
      if (errno != 0 && errno != ENOENT) why_not = path + " cannot be read: " + std::strerror(errno);
    }
    return std::nullopt;
  }

  int descriptor_ = -1;
};

}  // namespace bench
