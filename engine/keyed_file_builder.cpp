/*
 * Builds a data file and its index file from scratch: records go one behind another into the data
 * file, while each index member sorts its keys apart. add_record() returns the position that
 * add_key() then takes as the key's pointer. finish() writes the data header, turns the sorted
 * keys into one tree per member and writes the index headers last. Until finish() has run to its
 * end, the destructor removes both files.
 */
#include "engine/keyed_file_builder.h"

#include <limits>

#include "engine/tree_builder.h"

namespace qta::keyed {
namespace {

constexpr std::size_t record_block = 1024 * 1024;

FileHandle create_file(FileSystem& files, const std::string& name, KeyedError otherwise) {
  auto file = files.create(name, Creation::replace_existing, Sharing::deny_all, Guard::by_caller);
  if (!file) throw BulkFailure{otherwise, file.error()};
  return *std::move(file);
}

// The handle is taken over before the close, so it is given up even when closing fails.
void close_file(FileHandle& file) {
  if (const FileHandle closing = std::move(file)) {
    if (const DosError error = closing->close(); failed(error)) throw BulkFailure{KE_CLOSE, error};
  }
}

void sync_file(File& file) {
  if (const DosError error = file.sync(); failed(error)) throw BulkFailure{KE_COMMIT, error};
}

std::vector<KeyedFileHeader> member_headers(const KeyedFileBuilder::Shape& shape, int node_size) {
  // An empty list must be refused here, since the next line takes 1 from its size.
  if (shape.keys.empty() || shape.keys.size() > most_additional_members + 1) throw BulkFailure{KE_MEMBER};
  const int additional = static_cast<int>(shape.keys.size()) - 1;
  std::vector<KeyedFileHeader> headers;
  try {
    headers.push_back(
        new_index_header(shape.keys[0], additional, shape.extend_step, open_mode::permanent, node_size));
    for (int member = 1; member <= additional; ++member)
      headers.push_back(new_member_header(shape.keys[member], member, node_size));
  } catch (const Failure& failure) {
    throw BulkFailure{failure.error};
  }
  return headers;
}

KeyedFileHeader data_header_of(const KeyedFileBuilder::Shape& shape, int node_size) {
  try {
    return new_data_header(shape.record_length, shape.extend_step, open_mode::permanent, node_size);
  } catch (const Failure& failure) {
    throw BulkFailure{failure.error};
  }
}

}  // namespace

struct KeyedFileBuilder::Member {
  Member(const KeyedFileHeader& header, std::size_t node_size, WorkSpace& work, std::size_t memory)
      : layout(header, node_size), keys(layout, work, memory) {}

  // The sorter keeps a reference to the layout, so the layout must be declared first and a Member
  // must stay at its address.
  KeyLayout layout;
  KeySorter keys;
};

KeyedFileBuilder::KeyedFileBuilder(FileSystem& files, KeyedFileNames names, const Shape& shape, int node_size)
    : files_(files),
      names_(std::move(names)),
      data_header_(data_header_of(shape, node_size)),
      members_(member_headers(shape, node_size)),
      work_([this] { return create_file(files_, names_.work, KE_IDXCREATE); }),
      next_record_(data_header_.logical_end + 1) {
  // Each sorter gets the whole of sort_memory: three members may hold three times that amount
  // between them.
  for (const KeyedFileHeader& header : members_)
    sorting_.push_back(std::make_unique<Member>(header, node_size, work_, shape.sort_memory));
  // A pair is opened together, so one whose data file can be replaced has an index that can be too.
  data_ = create_file(files_, names_.data, KE_DATCREATE);
  try {
    index_ = create_file(files_, names_.index, KE_IDXCREATE);
  } catch (const BulkFailure&) {
    // The destructor does not run when the constructor throws, so the data file is closed and
    // removed here.
    data_.reset();
    static_cast<void>(files_.remove(names_.data));
    throw;
  }
  records_ = std::make_unique<BlockWriter>(*data_, record_block);
}

KeyedFileBuilder::~KeyedFileBuilder() {
  remove_work_file();
  if (finished_) return;
  records_.reset();
  data_.reset();
  index_.reset();
  static_cast<void>(files_.remove(names_.data));
  static_cast<void>(files_.remove(names_.index));
}

FilePosition KeyedFileBuilder::add_record(std::string_view record) {
  const std::size_t length = data_header_.record_length;
  if (record.size() < length) throw BulkFailure{KE_NULLBUF};
  if (next_record_ > std::numeric_limits<FilePosition>::max() - length + 1) throw BulkFailure{KE_FULL};
  const FilePosition position = next_record_;
  // A record that is too long is cut: of 120 bytes for a record length of 100, the last 20 are
  // dropped.
  records_->write_at(position, record.substr(0, length));
  next_record_ += static_cast<FilePosition>(length);
  data_header_.active_records += 1;
  return position;
}

void KeyedFileBuilder::add_key(int member, std::string_view key, FilePosition record) {
  Member& sorting = *sorting_.at(member);
  if (record == 0) throw BulkFailure{KE_ZEROPOS};
  // The sorter makes the position suffix from the record's position.
  if (key.size() >= sorting.layout.key_length) return sorting.keys.add(key, record);
  // A short key is filled up with zero bytes: 10 bytes for a key length of 14 get four. With
  // duplicates, the sorter puts the position suffix in their place.
  key_.assign(key);
  key_.resize(sorting.layout.key_length, '\0');
  sorting.keys.add(key_, record);
}

void KeyedFileBuilder::finish() {
  records_->flush();
  write_data_header();
  build_index();
  remove_work_file();
  sync_file(*data_);
  sync_file(*index_);
  close_file(data_);
  close_file(index_);
  // Set last, so that a failure in any step above leaves the destructor to remove both files.
  finished_ = true;
}

void KeyedFileBuilder::write_data_header() {
  // The ends are the last byte in use, not a size: with next_record_ at 1300, both become 1299.
  data_header_.logical_end = next_record_ - 1;
  data_header_.physical_end = data_header_.logical_end;
  std::string slot(header_slot_size(data_header_.record_length), '\0');
  slot.replace(0, sizeof data_header_, bytes_of(data_header_));
  write_or_fail(*data_, 0, slot);
}

void KeyedFileBuilder::build_index() {
  const std::size_t node_size = members_[0].node_size;
  // Rounds the headers up to whole nodes, because KeyedFile::append() demands node positions that
  // are multiples of the node size. Headers of 600 bytes with nodes of 512 give 1111 / 512 = 2
  // nodes, or 1024 bytes.
  const std::size_t header_area =
      (members_.size() * sizeof(KeyedFileHeader) + node_size - 1) / node_size * node_size;
  NodePlacer nodes(*index_, static_cast<FilePosition>(header_area), node_size);
  for (std::size_t member = 0; member < members_.size(); ++member) {
    TreeBuilder tree(sorting_[member]->layout, static_cast<int>(member), nodes);
    // Keys arrive in ascending order; two equal ones end the build with KE_KEYEXISTS.
    sorting_[member]->keys.deliver(
        [&](std::string_view key, FilePosition pointer) { tree.add(key, pointer); });
    members_[member].root_node = tree.finish();
  }
  nodes.flush();
  members_[0].logical_end = nodes.last_byte();
  members_[0].physical_end = nodes.last_byte();

  std::string area(header_area, '\0');
  for (std::size_t member = 0; member < members_.size(); ++member)
    area.replace(member * sizeof(KeyedFileHeader), sizeof(KeyedFileHeader), bytes_of(members_[member]));
  // The headers can only be written now, as the root of each tree is known only once that tree is
  // finished.
  write_or_fail(*index_, 0, area);
}

void KeyedFileBuilder::remove_work_file() {
  // Without a spilled run no work file was made, and a file that happens to bear its name must be
  // left alone.
  if (!work_.in_use()) return;
  work_.close();
  static_cast<void>(files_.remove(names_.work));
}

}  // namespace qta::keyed
