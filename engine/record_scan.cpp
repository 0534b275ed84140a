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

// Along the leaves of the first member, as a walk through its keys goes. In a file that was built by adds its
// leaves lie in no order, so they are found through their parents and read in the order in which they lie;
// where their links to the right do not agree with that, they are walked one by one after all.
void RecordScan::mark_keyed_records(KeyedFile& index) {
  NodeStore nodes(index, 0);
  if (nodes.root() == 0) return;
  Node node = nodes.read(nodes.root());
  if (node.leaf()) return mark_leaf_by_leaf(nodes, std::move(node));
  while (!node.leaf()) {
    if (node.size() == 0) kffatal(Fatal::search_found_no_entry);
    Node child = nodes.read(node.entry(0).pointer);
    if (child.leaf()) break;
    node = std::move(child);
  }
  const FilePosition first_leaf = node.entry(0).pointer;
  if (!mark_in_disk_order(nodes, std::move(node))) {
    std::fill(keyed_.begin(), keyed_.end(), false);
    mark_leaf_by_leaf(nodes, nodes.read(first_leaf));
  }
}

void RecordScan::mark_leaf_by_leaf(NodeStore& nodes, Node node) {
  for (;;) {
    if (!mark_leaf(node)) throw Failure{KE_DAMAGED};
    if (node.right_sibling == 0) return;
    node = nodes.read_right_of(node);
  }
}

// False when a pointer leads to no record.
bool RecordScan::mark_leaf(const Node& leaf) {
  for (EntryReader entries = leaf.entries(); entries.next();) {
    const FilePosition position = entries.pointer();
    const std::size_t slot = (position - first_record_) / record_length_;
    if (position < first_record_ || (position - first_record_) % record_length_ != 0 ||
        slot >= keyed_.size()) {
      return false;
    }
    keyed_[slot] = true;
  }
  return true;
}

// `parent` is the first node of the level above the leaves. True when the leaves that the level leads to,
// from left to right, are the ones that their links to the right go along, with rising high keys; only then
// are the marks those of a walk along the leaves.
bool RecordScan::mark_in_disk_order(NodeStore& nodes, Node parent) {
  std::vector<FilePosition> leaves;
  for (;;) {
    for (EntryReader entries = parent.entries(); entries.next();) leaves.push_back(entries.pointer());
    if (parent.right_sibling == 0) break;
    parent = nodes.read_right_of(parent);
  }
  std::vector<std::size_t> by_position(leaves.size());
  for (std::size_t number = 0; number < leaves.size(); ++number) by_position[number] = number;
  std::sort(by_position.begin(), by_position.end(),
            [&](std::size_t one, std::size_t other) { return leaves[one] < leaves[other]; });

  struct Link {
    FilePosition right = 0;
    std::string high_key;
  };
  std::vector<Link> links(leaves.size());
  bool pointers_sound = true;
  for (const std::size_t number : by_position) {
    const Node leaf = nodes.read(leaves[number]);
    if (!leaf.leaf()) return false;
    pointers_sound = mark_leaf(leaf) && pointers_sound;
    links[number] = {leaf.right_sibling, leaf.high_key()};
  }
  for (std::size_t number = 0; number < leaves.size(); ++number) {
    const bool last = number + 1 == leaves.size();
    if (links[number].right != (last ? 0 : leaves[number + 1])) return false;
    if (!last &&
        nodes.layout().compare(links[number + 1].high_key.data(), links[number].high_key.data()) <= 0)
      return false;
  }
  if (!pointers_sound) throw Failure{KE_DAMAGED};
  return true;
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
