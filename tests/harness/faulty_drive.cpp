#include "tests/harness/faulty_drive.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qta::test {
namespace {

constexpr bool takes_room = true;
constexpr bool takes_no_room = false;

template <class Write>
auto if_admitted(FaultPlan& plan, const std::string& host_path, bool needs_room, Write write)
    -> decltype(write()) {
  if (const DosError error = plan.admit(host_path, needs_room); failed(error)) return error;
  return write();
}

class FaultyFile final : public File {
 public:
  FaultyFile(FileHandle file, FaultPlan& plan, std::string host_path)
      : file_(std::move(file)), plan_(plan), host_path_(std::move(host_path)) {}

  DosError write_at(std::uint64_t offset, std::string_view bytes) override {
    return if_admitted(plan_, host_path_, beyond_end(offset + bytes.size()), [&] {
      plan_.before_change(host_path_);
      return file_->write_at(offset, bytes);
    });
  }
  DosError resize(std::uint64_t size) override {
    return if_admitted(plan_, host_path_, beyond_end(size), [&] {
      plan_.before_change(host_path_);
      return file_->resize(size);
    });
  }
  DosError set_modified(const DateTime& time) override {
    return if_admitted(plan_, host_path_, takes_no_room, [&] { return file_->set_modified(time); });
  }
  DosError reserve(std::uint64_t size) override {
    return if_admitted(plan_, host_path_, beyond_end(size), [&] { return file_->reserve(size); });
  }
  DosError sync() override {
    return if_admitted(plan_, host_path_, takes_no_room, [&] {
      const DosError error = file_->sync();
      if (!failed(error)) plan_.synced(host_path_);
      return error;
    });
  }
  DosError sync_data() override {
    return if_admitted(plan_, host_path_, takes_no_room, [&] {
      const DosError error = file_->sync_data();
      if (!failed(error)) plan_.synced(host_path_);
      return error;
    });
  }

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    return file_->read_at(offset, buffer);
  }
  DosResult<std::uint64_t> size() override { return file_->size(); }
  DosResult<DateTime> modified() override { return file_->modified(); }
  DosError lock(std::uint64_t offset, std::uint64_t length) override { return file_->lock(offset, length); }
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    return file_->unlock(offset, length);
  }
  DosError latch(LatchMode mode) override { return file_->latch(mode); }
  void unlatch() override { file_->unlatch(); }
  // The file system syncs a written file before it closes it, and that is where a close can fail.
  DosError close() override {
    const DosError error = file_->close();
    if (!failed(error) && !plan_.struck()) plan_.synced(host_path_);
    return error;
  }

 private:
  bool beyond_end(std::uint64_t position) { return position > *file_->size(); }

  FileHandle file_;
  FaultPlan& plan_;
  std::string host_path_;
};

class FaultyDrive final : public Drive {
 public:
  FaultyDrive(std::unique_ptr<Drive> drive, FaultPlan& plan) : drive_(std::move(drive)), plan_(plan) {}

  DosResult<FileHandle> open(const DrivePath& path, OpenMode mode) override {
    return faulty(drive_->open(path, mode), path);
  }
  DosResult<FileHandle> create(const DrivePath& path, OpenMode mode, Creation creation) override {
    return if_admitted(plan_, host(path), takes_room, [&] {
      plan_.before_change(host(path));
      return faulty(drive_->create(path, mode, creation), path);
    });
  }
  // The host syncs the directory when it removes or renames, so these last.
  DosError remove(const DrivePath& path) override {
    return if_admitted(plan_, host(path), takes_no_room, [&] {
      const DosError error = drive_->remove(path);
      if (!failed(error)) plan_.synced(host(path));
      return error;
    });
  }
  DosError rename(const DrivePath& from, const DrivePath& to, Creation creation) override {
    return if_admitted(plan_, host(to), takes_no_room, [&] {
      const DosError error = drive_->rename(from, to, creation);
      if (!failed(error)) plan_.moved(host(from), host(to));
      return error;
    });
  }
  DosError make_directory(const DrivePath& path) override {
    return if_admitted(plan_, host(path), takes_room, [&] { return drive_->make_directory(path); });
  }
  DosError remove_directory(const DrivePath& path) override {
    return if_admitted(plan_, host(path), takes_no_room, [&] { return drive_->remove_directory(path); });
  }
  DosError set_attributes(const DrivePath& path, Attributes attributes) override {
    return if_admitted(plan_, host(path), takes_no_room,
                       [&] { return drive_->set_attributes(path, attributes); });
  }
  DosError sync_file(const DrivePath& path) override {
    return if_admitted(plan_, host(path), takes_no_room, [&] {
      const DosError error = drive_->sync_file(path);
      if (!failed(error)) plan_.synced(host(path));
      return error;
    });
  }
  DosResult<DiskSpace> space() override {
    if (plan_.reported_space()) return *plan_.reported_space();
    return drive_->space();
  }

  DriveKind kind() const override { return drive_->kind(); }
  std::optional<std::string> host_path(const DrivePath& path) override { return drive_->host_path(path); }
  DosResult<DirectoryEntry> describe(const DrivePath& path) override { return drive_->describe(path); }
  DosResult<std::vector<DirectoryEntry>> list(const DrivePath& directory) override {
    return drive_->list(directory);
  }

 private:
  std::string host(const DrivePath& path) { return drive_->host_path(path).value_or(""); }

  DosResult<FileHandle> faulty(DosResult<FileHandle> file, const DrivePath& path) {
    if (!file) return file;
    return FileHandle(std::make_unique<FaultyFile>(std::move(*file), plan_, host(path)));
  }

  std::unique_ptr<Drive> drive_;
  FaultPlan& plan_;
};

}  // namespace

std::unique_ptr<Drive> FaultPlan::wrap(std::unique_ptr<Drive> drive) {
  return std::make_unique<FaultyDrive>(std::move(drive), *this);
}

void FaultPlan::before_change(const std::string& host_path) {
  if (!keeping_unsynced_ || host_path.empty() || last_synced_.contains(host_path)) return;
  std::optional<std::string> content;
  if (std::ifstream file(host_path, std::ios::binary); file)
    content = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  last_synced_.emplace(host_path, std::move(content));
}

void FaultPlan::synced(const std::string& host_path) { last_synced_.erase(host_path); }

void FaultPlan::moved(const std::string& from, const std::string& to) {
  const auto node = last_synced_.extract(from);
  last_synced_.erase(to);
  if (!node.empty()) last_synced_.emplace(to, node.mapped());
}

void FaultPlan::power_back() {
  for (const auto& [path, content] : last_synced_) {
    if (!content) {
      std::filesystem::remove(path);
    } else {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << *content;
    }
  }
  last_synced_.clear();
}

void FaultPlan::order(Fault fault, int nth, DosError error) {
  keeping_unsynced_ = false;
  last_synced_.clear();
  fault_ = fault;
  nth_ = nth;
  error_ = error;
  writes_ = 0;
  write_log_.clear();
  struck_ = false;
}

bool FaultPlan::strikes(bool needs_room) const {
  switch (fault_) {
    case Fault::none: return false;
    case Fault::one_failure: return writes_ == nth_;
    case Fault::full_disk: return writes_ >= nth_ && needs_room;
    case Fault::stop: return writes_ >= nth_;
  }
  return false;
}

DosError FaultPlan::admit(const std::string& host_path, bool needs_room) {
  ++writes_;
  write_log_.push_back(host_path);
  if (!strikes(needs_room)) return DosError::none;
  if (fault_ == Fault::stop) on_stop_();
  struck_ = true;
  return error_;
}

}  // namespace qta::test
