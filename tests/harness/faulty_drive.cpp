/*
 * Puts a layer around a drive and its files that can make writes fail as ordered, and can undo
 * what was not synced when the power goes. Calls that write, create, rename and the like first ask
 * the plan through if_admitted. For a power cut the plan keeps two records: the contents that
 * changed files had at their last sync, and the names changed in directories not synced since.
 * Successful syncs take entries out of them, and power_back puts the remaining ones back on the
 * host. A former state must be recorded before the change, a sync after it has succeeded.
 */
#include "tests/harness/faulty_drive.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qta::test {
namespace {

constexpr bool takes_room = true;
constexpr bool takes_no_room = false;

// The return type follows the write, so the same check serves calls that give a DosError and
// create, which gives a DosResult. A refused write is not carried out, though it has been counted.
template <class Write>
auto if_admitted(FaultPlan& plan, const std::string& host_path, bool needs_room, Write write)
    -> decltype(write()) {
  if (const DosError error = plan.admit(host_path, needs_room); failed(error)) return error;
  return write();
}

class FaultyFile final : public File, public LockHolder {
 public:
  FaultyFile(FileHandle file, FaultPlan& plan, std::string host_path, bool created = false)
      : file_(std::move(file)), plan_(plan), host_path_(std::move(host_path)), created_(created) {
    plan_.opened(*this);
  }
  ~FaultyFile() override { plan_.closed(*this); }

  DosError write_at(std::uint64_t offset, std::string_view bytes) override {
    return if_admitted(plan_, host_path_, beyond_end(offset + bytes.size()), [&] {
      // Must come before the write, because it copies the file's content from the host as it still
      // is. It stands inside the admitted part, so a refused write leaves no copy.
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
      if (!failed(error)) synced();
      return error;
    });
  }
  DosError sync_data() override {
    return if_admitted(plan_, host_path_, takes_no_room, [&] {
      const DosError error = file_->sync_data();
      if (!failed(error)) synced();
      return error;
    });
  }

  // Only these bytes are sure to last through a power cut: the rest of what was written since the last sync
  // is still taken back.
  DosError write_synced(std::uint64_t offset, std::string_view bytes) override {
    return if_admitted(plan_, host_path_, beyond_end(offset + bytes.size()), [&] {
      plan_.before_change(host_path_);
      const DosError error = file_->write_synced(offset, bytes);
      if (!failed(error)) plan_.synced_bytes(host_path_, offset, bytes);
      return error;
    });
  }

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    return file_->read_at(offset, buffer);
  }
  DosResult<std::uint64_t> size() override { return file_->size(); }
  DosResult<DateTime> modified() override { return file_->modified(); }
  DosError lock(std::uint64_t offset, std::uint64_t length) override {
    const DosError error = file_->lock(offset, length);
    if (!failed(error)) locks_.emplace_back(offset, length);
    return error;
  }
  // One unlock may cover several locks that lie side by side.
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    const DosError error = file_->unlock(offset, length);
    if (!failed(error))
      std::erase_if(locks_, [&](const auto& lock) {
        // A lock goes from the list when it lies wholly inside the stretch. With locks of 10 bytes
        // at 0 and at 10, unlocking 20 bytes from 0 drops both, as they end at 10 and 20.
        return lock.first >= offset && lock.first + lock.second <= offset + length;
      });
    return error;
  }
  void forget_locks() override {
    for (const auto& [offset, length] : std::exchange(locks_, {}))
      static_cast<void>(file_->unlock(offset, length));
  }
  DosError latch(LatchMode mode) override { return file_->latch(mode); }
  void unlatch() override { file_->unlatch(); }
  std::uint64_t sole_use_stretch() override { return file_->sole_use_stretch(); }
  DosError start_using() override { return file_->start_using(); }
  std::uint64_t take_to_itself() override { return file_->take_to_itself(); }
  bool locks_kept_here() override { return !plan_.acted_as_a_server() && file_->locks_kept_here(); }
  // The file system syncs a written file before it closes it, and that is where a close can fail.
  DosError close() override {
    const DosError error = file_->close();
    // Once a fault has struck, closing counts as no sync. A program that closes its files on the
    // way out after a power cut would otherwise drop the very record that power_back needs.
    if (!failed(error) && !plan_.struck()) synced();
    return error;
  }

 private:
  // The host syncs the directory of a file that it created along with the file's first sync.
  void synced() {
    plan_.synced(host_path_);
    if (std::exchange(created_, false)) plan_.directory_synced(host_path_);
  }

  // Ending exactly at the end needs no room. In a file of 100 bytes, 20 bytes at 80 end at 100 and
  // fit, while 20 at 90 end at 110 and can meet a full disk.
  bool beyond_end(std::uint64_t position) { return position > *file_->size(); }

  FileHandle file_;
  FaultPlan& plan_;
  std::string host_path_;
  bool created_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> locks_;
};

class FaultyDrive final : public Drive {
 public:
  FaultyDrive(std::unique_ptr<Drive> drive, FaultPlan& plan) : drive_(std::move(drive)), plan_(plan) {}

  DosResult<FileHandle> open(const DrivePath& path, OpenMode mode) override {
    return faulty(drive_->open(path, mode), path);
  }
  DosResult<FileHandle> create(const DrivePath& path, OpenMode mode, Creation creation) override {
    return if_admitted(plan_, host(path), takes_room, [&]() -> DosResult<FileHandle> {
      // Has to be asked before the creation, after which the name exists in either case. A new
      // name is recorded so that a power cut can remove it, while for an existing file the former
      // content is enough.
      const bool is_new = !drive_->describe(path);
      plan_.before_change(host(path));
      auto file = drive_->create(path, mode, creation);
      if (!file) return file;
      if (is_new) plan_.created(host(path));
      return FileHandle(std::make_unique<FaultyFile>(std::move(*file), plan_, host(path), is_new));
    });
  }
  // Names last as the host makes them last: the host syncs the directory whenever it makes, changes or
  // removes a name, and when it syncs a file that it names (sync_file).
  DosError remove(const DrivePath& path) override {
    return if_admitted(plan_, host(path), takes_no_room, [&] {
      // Recorded before the removal, as the content can no longer be read afterwards. If the
      // removal fails, not_removed takes the record back.
      plan_.removing(host(path));
      const DosError error = drive_->remove(path);
      if (failed(error)) {
        plan_.not_removed(host(path));
      } else {
        plan_.directory_synced(host(path));
      }
      return error;
    });
  }
  DosError rename(const DrivePath& from, const DrivePath& to, Creation creation) override {
    return if_admitted(plan_, host(to), takes_no_room, [&] {
      const DosError error = drive_->rename(from, to, creation);
      if (failed(error)) return error;
      plan_.moved(host(from), host(to));
      if (creation == Creation::must_be_new) {
        plan_.renamed(host(from), host(to));
        plan_.directory_synced(host(from));
        plan_.directory_synced(host(to));
      } else {
        // The host syncs the file before it takes the name, and then the directory.
        plan_.synced(host(to));
        plan_.directory_synced(host(to));
      }
      return error;
    });
  }
  // Making and removing directories counts as writing but leaves no record in the plan, so
  // power_back neither takes back a new directory nor restores a removed one.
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
      if (!failed(error)) {
        plan_.synced(host(path));
        plan_.directory_synced(host(path));
      }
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
  // Just the first change after a sync is kept. If a synced A becomes B and then C, the second
  // call finds a record and leaves it, so a power cut gives A and not B.
  if (!keeping_unsynced_ || host_path.empty() || last_synced_.contains(host_path)) return;
  std::optional<std::string> content;
  if (std::ifstream file(host_path, std::ios::binary); file)
    content = std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  last_synced_.emplace(host_path, std::move(content));
}

void FaultPlan::synced(const std::string& host_path) { last_synced_.erase(host_path); }

void FaultPlan::synced_bytes(const std::string& host_path, std::uint64_t offset, std::string_view bytes) {
  const auto synced = last_synced_.find(host_path);
  if (synced == last_synced_.end() || !synced->second) return;
  std::string& content = *synced->second;
  // A write beyond the kept end leaves a gap of zero bytes: for a kept abc and XY at offset 5, the
  // content grows to 7 bytes and ends as abc, two zeros, XY.
  if (content.size() < offset + bytes.size()) content.resize(offset + bytes.size(), '\0');
  content.replace(offset, bytes.size(), bytes);
}

void FaultPlan::moved(const std::string& from, const std::string& to) {
  const auto node = last_synced_.extract(from);
  // The old record under the new name must go first, as emplace would leave it in place. If the
  // moved file has no record, the new name ends without one too.
  last_synced_.erase(to);
  if (!node.empty()) last_synced_.emplace(to, node.mapped());
}

namespace {

std::string directory_of(const std::string& host_path) {
  return std::filesystem::path(host_path).parent_path().string();
}

std::optional<std::string> content_of(const std::string& host_path) {
  std::ifstream file(host_path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

void FaultPlan::created(const std::string& host_path) {
  if (keeping_unsynced_) names_.push_back({.kind = NameChange::created, .path = host_path});
}

void FaultPlan::removing(const std::string& host_path) {
  if (!keeping_unsynced_) return;
  // What a power cut brings back under the name is the file as it was last synced.
  const auto synced = last_synced_.find(host_path);
  std::optional<std::string> content = synced != last_synced_.end() ? synced->second : content_of(host_path);
  names_.push_back({.kind = NameChange::removed, .path = host_path, .content = std::move(content)});
  last_synced_.erase(host_path);
}

void FaultPlan::not_removed(const std::string& host_path) {
  if (!names_.empty() && names_.back().kind == NameChange::removed && names_.back().path == host_path) {
    if (names_.back().content) last_synced_.emplace(host_path, names_.back().content);
    names_.pop_back();
  }
}

void FaultPlan::renamed(const std::string& from, const std::string& to) {
  if (keeping_unsynced_) names_.push_back({.kind = NameChange::renamed, .path = to, .from = from});
}

void FaultPlan::directory_synced(const std::string& host_path) {
  const std::string directory = directory_of(host_path);
  // Goes by the parent directory itself, not by the whole tree: a sync for C/A/X settles a name
  // created as C/A/Y, but not one created as C/A/B/Z.
  std::erase_if(names_, [&](const NameChange& change) {
    return directory_of(change.path) == directory &&
           (change.kind != NameChange::renamed || directory_of(change.from) == directory);
  });
}

void FaultPlan::forget_locks() {
  acted_as_a_server_ = true;
  for (LockHolder* file : open_files_) file->forget_locks();
}

void FaultPlan::power_back() {
  acted_as_a_server_ = true;
  // Contents come first, because they are recorded under the names that the files had at the cut,
  // which the second loop may change.
  for (const auto& [path, content] : last_synced_) {
    if (!content) {
      std::filesystem::remove(path);
    } else {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << *content;
    }
  }
  last_synced_.clear();
  // Then the names whose directories were never synced, the latest first.
  for (auto change = names_.rbegin(); change != names_.rend(); ++change) {
    // Errors are ignored, since the first loop may already have removed the file in question.
    std::error_code ignored;
    switch (change->kind) {
      case NameChange::created: std::filesystem::remove(change->path, ignored); break;
      case NameChange::removed:
        if (change->content)
          std::ofstream(change->path, std::ios::binary | std::ios::trunc) << *change->content;
        break;
      case NameChange::renamed: std::filesystem::rename(change->path, change->from, ignored); break;
    }
  }
  names_.clear();
}

// The new order replaces the former and counts from zero again. With the records cleared, whatever
// is on the disk now counts as lasting. cut_power_at_write sets keeping_unsynced_ after this call,
// which would otherwise clear it.
void FaultPlan::order(Fault fault, int nth, DosError error) {
  keeping_unsynced_ = false;
  last_synced_.clear();
  names_.clear();
  fault_ = fault;
  nth_ = nth;
  error_ = error;
  writes_ = 0;
  write_log_.clear();
  struck_ = false;
}

// The count already includes the write in question, so the first is number 1. With nth at 3,
// one_failure refuses the third alone, full_disk the third and later ones that need room, and stop
// the third and all after it.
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
  // A stopped drive calls this again for each further write, not just for the nth.
  if (fault_ == Fault::stop) on_stop_();
  struck_ = true;
  return error_;
}

}  // namespace qta::test
