#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/test_station.h"

namespace qta::test {

// A file of a plan's drives, whose locks a restart of the drive's server may take away.
class LockHolder {
 public:
  virtual void forget_locks() = 0;

 protected:
  ~LockHolder() = default;
};

// The faults ordered for one station, which its fixed drives consult before each write.
class FaultPlan final : public DiskFaults {
 public:
  explicit FaultPlan(std::function<void()> on_stop) : on_stop_(std::move(on_stop)) {}

  // The drive as the plan makes it behave. Neither it nor its files may be used after the plan has gone.
  std::unique_ptr<Drive> wrap(std::unique_ptr<Drive> drive);

  // Counts a write, and gives the error that it is to fail with, if any.
  DosError admit(const std::string& host_path, bool needs_room);
  const std::optional<DiskSpace>& reported_space() const { return reported_space_; }

  void fail_write(int nth, DosError error) override { order(Fault::one_failure, nth, error); }
  void fill_disk_at_write(int nth) override { order(Fault::full_disk, nth, DosError::disk_full); }
  void stop_at_write(int nth) override { order(Fault::stop, nth, DosError::access_denied); }
  void cut_power_at_write(int nth) override {
    order(Fault::stop, nth, DosError::access_denied);
    keeping_unsynced_ = true;
  }
  void power_back() override;
  void forget_locks() override;
  // Once the drive has forgotten locks or come back from a power cut while its stations ran on, as a
  // drive's server does, its files no longer say that they lie on a disk of this machine.
  bool acted_as_a_server() const { return acted_as_a_server_; }
  void opened(LockHolder& file) { open_files_.insert(&file); }
  void closed(LockHolder& file) { open_files_.erase(&file); }

  // What a power cut would take back: the host file as it was at its last sync, or nothing where it did not
  // exist then.
  void before_change(const std::string& host_path);
  void synced(const std::string& host_path);
  // Bytes that a write synced on their own, whatever else of the file was not.
  void synced_bytes(const std::string& host_path, std::uint64_t offset, std::string_view bytes);
  void moved(const std::string& from, const std::string& to);
  // A name lasts through a power cut only once its directory is synced.
  void created(const std::string& host_path);
  void removing(const std::string& host_path);
  void not_removed(const std::string& host_path);
  void renamed(const std::string& from, const std::string& to);
  void directory_synced(const std::string& host_path);
  int writes() const override { return writes_; }
  const std::vector<std::string>& write_log() const override { return write_log_; }
  bool struck() const override { return struck_; }
  void report_space(DiskSpace space) override { reported_space_ = space; }

 private:
  enum class Fault { none, one_failure, full_disk, stop };

  void order(Fault fault, int nth, DosError error);
  bool strikes(bool needs_room) const;

  std::function<void()> on_stop_;
  Fault fault_ = Fault::none;
  int nth_ = 0;
  DosError error_ = DosError::none;
  int writes_ = 0;
  bool struck_ = false;
  std::optional<DiskSpace> reported_space_;
  bool keeping_unsynced_ = false;
  std::vector<std::string> write_log_;
  std::map<std::string, std::optional<std::string>> last_synced_;
  struct NameChange {
    enum Kind { created, removed, renamed } kind;
    std::string path;
    std::string from;
    std::optional<std::string> content;
  };
  std::vector<NameChange> names_;  // in order, of directories not synced since
  std::set<LockHolder*> open_files_;
  bool acted_as_a_server_ = false;
};

}  // namespace qta::test
