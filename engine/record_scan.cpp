#include "engine/record_scan.h"

#include <algorithm>

#include "engine/node_store.h"

namespace qta::keyed {
namespace {

constexpr std::size_t read_block = 1024 * 1024;
constexpr std::size_t most_read_ahead = 256 * 1024;

// An index that nobody can change meanwhile, read ahead while its nodes are read in the order in which they
// lie, as they do in an index that was built whole. Nodes that lie in no order are read one at a time.
class ReadAheadFile final : public File {
 public:
  explicit ReadAheadFile(FileHandle file) : file_(std::move(file)) {}

  DosResult<std::size_t> read_at(std::uint64_t offset, std::span<char> buffer) override {
    if (offset < start_ || offset + buffer.size() > start_ + bytes_.size()) {
      const bool onward = offset >= start_ && offset - start_ <= 2 * std::max(bytes_.size(), buffer.size());
      ahead_ = onward ? std::min(std::max(2 * ahead_, buffer.size()), most_read_ahead) : buffer.size();
      bytes_.resize(std::max(ahead_, buffer.size()));
      const DosResult<std::size_t> count = file_->read_at(offset, bytes_);
      if (!count) {
        bytes_.clear();
        return count;
      }
      bytes_.resize(*count);
      start_ = offset;
    }
    const std::size_t from = offset - start_;
    const std::size_t count =
        std::min(buffer.size(), bytes_.size() - std::min<std::size_t>(from, bytes_.size()));
    std::copy_n(bytes_.data() + from, count, buffer.data());
    return count;
  }
  DosError write_at(std::uint64_t, std::string_view) override { return DosError::access_denied; }
  DosResult<std::uint64_t> size() override { return file_->size(); }
  DosError resize(std::uint64_t) override { return DosError::access_denied; }
  DosResult<DateTime> modified() override { return file_->modified(); }
  DosError set_modified(const DateTime&) override { return DosError::access_denied; }
  DosError lock(std::uint64_t offset, std::uint64_t length) override { return file_->lock(offset, length); }
  DosError unlock(std::uint64_t offset, std::uint64_t length) override {
    return file_->unlock(offset, length);
  }
  DosError latch(LatchMode mode) override { return file_->latch(mode); }
  void unlatch() override { file_->unlatch(); }
  DosError sync() override { return file_->sync(); }
  DosError close() override { return file_->close(); }

 private:
  FileHandle file_;
  std::uint64_t start_ = 0;
  std::string bytes_;
  std::size_t ahead_ = 0;
};
constexpr OpenMode held_against_writers{Access::read, Sharing::deny_write, Guard::by_caller};
constexpr int largest_node_size = 255 * node_page_size;

FileHandle open_file(FileSystem& files, const std::string& name) {
  auto file = files.open(name, held_against_writers);
  if (!file) throw BulkFailure{KE_OPEN, file.error()};
  return *std::move(file);
}

KeyedFileHeader header_of(File& file) {
  KeyedFileHeader header;
  const auto count = file.read_at(0, writable_bytes_of(header));
  if (!count) throw BulkFailure{KE_READ, count.error()};
  if (*count != sizeof header) throw BulkFailure{KE_READ};
  try {
    check_host_header(header, largest_node_size);
  } catch (const Failure& failure) {
    throw BulkFailure{failure.error};
  }
  if (header.file_type != KeyedFileType::fixed_data) throw BulkFailure{KE_FILEKIND};
  return header;
}

}  // namespace

RecordScan::RecordScan(FileSystem& files, Clock& clock, const std::string& data_name,
                       const std::string& index_name)
    : data_(open_file(files, data_name)) {
  const KeyedFileHeader header = header_of(*data_);
  record_length_ = header.record_length;
  first_record_ = header_slot_size(header.record_length);
  const std::uint64_t end = std::uint64_t{header.logical_end} + 1;
  keyed_.resize(end > first_record_ ? (end - first_record_) / record_length_ : 0);
  try {
    KeyedFile index(std::make_unique<ReadAheadFile>(open_file(files, index_name)), clock,
                    open_mode::read_only, largest_node_size);
    if (index.type() != KeyedFileType::index) throw BulkFailure{KE_FILEKIND};
    mark_keyed_records(index);
  } catch (const Failure& failure) {
    throw BulkFailure{failure.error};
  }
  reader_.emplace(*data_, first_record_, first_record_ + keyed_.size() * record_length_, read_block);
}

// Along the leaves of the first member, as a walk through its keys goes.
void RecordScan::mark_keyed_records(KeyedFile& index) {
  NodeStore nodes(index, 0);
  if (nodes.root() == 0) return;
  Node node = nodes.read(nodes.root());
  while (!node.leaf()) {
    if (node.size() == 0) kffatal(Fatal::search_found_no_entry);
    node = nodes.read(node.entry(0).pointer);
  }
  for (;;) {
    for (EntryReader entries = node.entries(); entries.next();) {
      const FilePosition position = entries.pointer();
      const std::size_t slot = (position - first_record_) / record_length_;
      if (position < first_record_ || (position - first_record_) % record_length_ != 0 ||
          slot >= keyed_.size()) {
        throw Failure{KE_DAMAGED};
      }
      keyed_[slot] = true;
    }
    if (node.right_sibling == 0) return;
    node = nodes.read_right_of(node);
  }
}

std::optional<std::string_view> RecordScan::next() {
  for (; slot_ < keyed_.size(); ++slot_) {
    const std::string_view record = reader_->read(record_length_);
    if (keyed_[slot_]) {
      ++slot_;
      return record;
    }
  }
  return std::nullopt;
}

}  // namespace qta::keyed
