/*
 * Keeps the slots behind file numbers and decides which open files hold a handle at a given
 * moment. open() and create() obtain a handle through get_handle(), build the KeyedFile and let
 * enter() point a slot for each member at one common Host. Later work goes through use(), which
 * stamps the Host from the rising counter uses_ and reopens the file if spare_a_handle() has
 * closed it meanwhile.
 */
#include "engine/file_table.h"

namespace qta::keyed {
namespace {

constexpr int most_shared_handles = 20;
constexpr std::size_t longest_file_name = 79;

bool is_permanent(int mode) { return (mode & open_mode::permanent) != 0; }

bool has_shared_handle(const FileControl& slot) {
  // Members of an index share one Host, so only member 0 counts: an index with three members adds
  // one handle, not three.
  return slot.host && slot.member == 0 && !is_permanent(slot.file().mode()) && slot.file().has_handle();
}

}  // namespace

void FileTable::require_free(int first_number, int count) const {
  // With 10 slots and a count of 3 the highest first number is 7. A count above size() makes the
  // limit negative, which refuses any number.
  require(first_number >= 0 && first_number <= size() - count, KE_FILENO);
  for (int offset = 0; offset < count; ++offset) require(!slots_[first_number + offset].host, KE_INUSE);
}

void FileTable::open(int number, std::string_view name, int mode, int largest_node_size) {
  require_free(number, 1);
  require(name.size() <= longest_file_name, KE_OPEN);
  auto handle = get_handle(mode, [&] { return files_.open(name, dos_mode(mode)); });
  require(static_cast<bool>(handle), KE_OPEN);

  KeyedFile file(*std::move(handle), clock_, mode, largest_node_size);
  const int members = file.member_count();
  // The member count comes from the opened file, so the first check could cover one slot only.
  // This one must precede enter(), which overwrites slots without asking.
  require_free(number, members);
  enter(number, name, std::move(file));
  if (slots_[number].file().type() != KeyedFileType::index) return;
  for (int member = 0; member < members; ++member) {
    slots_[number + member].nodes = std::make_unique<NodeStore>(slots_[number].file(), member);
  }
}

void FileTable::create(int number, std::string_view name, int mode, const KeyedFileHeader& header) {
  const bool index = header.file_type == KeyedFileType::index;
  const KeyedError not_created = index ? KE_IDXCREATE : KE_DATCREATE;
  require(name.size() <= longest_file_name, not_created);
  require(!files_.exists(name), index ? KE_IDXEXISTS : KE_DATEXISTS);
  auto handle = get_handle(mode, [&] {
    return files_.create(name, Creation::must_be_new, dos_mode(mode).sharing, Guard::by_caller);
  });
  require(static_cast<bool>(handle), not_created);

  try {
    enter(number, name, KeyedFile(*std::move(handle), clock_, mode, header));
  } catch (const Failure&) {
    // A half-made file must not stay, or the next attempt would be refused because the name
    // exists. The caller gets the creation error whatever the failure was.
    static_cast<void>(files_.remove(name));
    throw Failure{not_created};
  }
  if (index) slots_[number].nodes = std::make_unique<NodeStore>(slots_[number].file(), 0);
}

void FileTable::enter(int number, std::string_view name, KeyedFile file) {
  // The current directory may be another by the time the file is reopened.
  std::string path(name);
  // spare_a_handle() passes over permanent files, so their names may stay as given. The given name
  // also serves when no full path can be had.
  if (!is_permanent(file.mode())) {
    if (auto full_path = files_.full_path(name)) path = *std::move(full_path);
  }
  const auto host = std::make_shared<FileControl::Host>(FileControl::Host{path, std::move(file), ++uses_});
  for (int member = 0; member < host->file.member_count(); ++member) slots_[number + member] = {host, member};
}

void FileTable::close(int number) {
  require(find(number).member == 0, KE_MEMBER);
  // This pointer keeps the Host alive while the slots that share it are emptied. They are free
  // before the file is closed, even if closing fails.
  const auto host = slots_[number].host;
  for (int member = 0; member < host->file.member_count(); ++member) slots_[number + member] = {};
  host->file.close();
}

FileControl& FileTable::find(int number) {
  require(number >= 0 && number < size(), KE_FILENO);
  require(slots_[number].host != nullptr, KE_NOTOPEN);
  return slots_[number];
}

void FileTable::forget_unwritten() {
  for (FileControl& slot : slots_) {
    if (!slot.host) continue;
    if (slot.member == 0 && slot.file().has_handle()) slot.file().reread_headers();
    if (slot.nodes) slot.nodes->forget_all();
  }
}

FileControl& FileTable::use(int number) {
  FileControl& slot = find(number);
  slot.host->last_use = ++uses_;
  KeyedFile& file = slot.file();
  if (file.has_handle()) return slot;

  auto handle = get_handle(file.mode(), [&] { return files_.open(slot.host->path, dos_mode(file.mode())); });
  require(static_cast<bool>(handle), KE_REOPEN);
  file.reopen(*std::move(handle));
  // The file may have changed while it had no handle, so the nodes remembered for all its members
  // are dropped, not just those of this slot.
  for (FileControl& other : slots_) {
    if (other.host == slot.host && other.nodes) other.nodes->forget_all();
  }
  return slot;
}

DosResult<FileHandle> FileTable::get_handle(int mode, const std::function<DosResult<FileHandle>()>& attempt) {
  // With 20 handles out, one is closed first and the new one makes 20 again. If all candidates
  // hold locks, none is closed and the count goes above 20.
  if (!is_permanent(mode) && shared_handles() >= most_shared_handles) spare_a_handle();
  auto handle = attempt();
  // The system may run out of handles before the table's own limit is reached. One handle is given
  // up for one more attempt, whose result stands.
  if (handle.error() == DosError::too_many_open_files && spare_a_handle()) return attempt();
  return handle;
}

int FileTable::shared_handles() const {
  int count = 0;
  for (const FileControl& slot : slots_) count += has_shared_handle(slot) ? 1 : 0;
  return count;
}

bool FileTable::spare_a_handle() {
  FileControl::Host* oldest = nullptr;
  for (const FileControl& slot : slots_) {
    if (!has_shared_handle(slot) || slot.file().holds_locks()) continue;
    // Of files stamped 5, 9 and 7, the one stamped 5 is closed. Its Host stays in the slots, so
    // use() can reopen it by its path.
    if (oldest == nullptr || slot.host->last_use < oldest->last_use) oldest = slot.host.get();
  }
  if (oldest != nullptr) oldest->file.close();
  return oldest != nullptr;
}

}  // namespace qta::keyed
