/*
 * Writes a new keyed file in bulk through the engine's KeyedFileBuilder. The constructor clears
 * away old files of the name before it creates the builder; rt_addrec then hands over each record
 * and its keys, and finish() completes the file. The builder reports trouble as BulkFailure, which
 * fail() turns into the run-time's own errors, so that callers see only FileError and its kinds.
 */
#include "runtime/new_table.h"

#include "engine/keyed_file_builder.h"
#include "server/key_text.h"
#include "server/keyed_pair.h"
#include "server/settings.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int node_size = server::node_pages * keyed::node_page_size;

keyed::KeyedFileBuilder::Shape shape_of(const KeyedLayout& layout) {
  keyed::KeyedFileBuilder::Shape shape{.record_length = layout.record_length,
                                       .extend_step = layout.extension_size};
  for (const KeyedLayout::Key& key : layout.keys)
    shape.keys.push_back(server::stored_form({key.length, key_type::compressed, key.duplicates}));
  return shape;
}

Status status_of(KeyedError error) {
  // A duplicate key keeps a status of its own, so that a caller can tell it from a wrong length or
  // a failing disk.
  if (error == KE_KEYEXISTS) return ST_DUPKEY;
  return error == KE_RECLEN || error == KE_KEYLEN || error == KE_KEYTOOLONG || error == KE_MEMBER ? ST_BADARG
                                                                                                  : ST_ERROR;
}

// The engine's headers and the run-time's file table do not meet in one source, as both name open modes.
std::string index_of(const std::string& name) { return server::index_name_of(name).value_or(name + ".K"); }

// A change that the journal holds for an old file of the name could otherwise be written again into the
// new one: the old files go through the station's server, which first empties the journal.
DosError clear_the_way(Runtime& rt, const std::vector<std::string>& names) {
  FileSystem& files = rt.gate().tsv_files();
  for (const std::string& name : names) {
    // A missing file is no failure. The first one that cannot be removed ends the loop, and those
    // before it are gone by then.
    if (!files.exists(name)) continue;
    if (const DosError error = files.remove(name); failed(error)) return error;
  }
  return DosError::none;
}

}  // namespace

std::string work_name_of(std::string name) {
  // Going by way of the index name ensures an extension to change: a name for which the server
  // knows no index name gets ".K" and so ends in ".~".
  name = index_of(name);
  return name.replace(name.find_last_of('.') + 1, 1, "~");
}

NewKeyedFile::NewKeyedFile(Runtime& rt, FileEntry entry, const KeyedLayout& layout)
    : FileEntry(std::move(entry)), record_length_(layout.record_length) {
  if (const DosError error = clear_the_way(rt, {name, index_of(name)}); failed(error)) {
    if (error == DosError::disk_full) throw DiskFullError("create", name, description);
    throw FileError(ST_ERROR, "create", name, description);
  }
  try {
    builder_ = std::make_unique<keyed::KeyedFileBuilder>(
        rt.files(), keyed::KeyedFileNames{name, index_of(name), work_name_of(name)}, shape_of(layout),
        node_size);
  } catch (const keyed::BulkFailure& failure) {
    fail(failure, "create");
  }
}

// These are defined here because the header only declares KeyedFileBuilder, and unique_ptr needs
// the whole type to destroy it. An object that was moved from has no builder and can take no more
// records.
NewKeyedFile::~NewKeyedFile() = default;
NewKeyedFile::NewKeyedFile(NewKeyedFile&&) noexcept = default;

RecordPosition NewKeyedFile::rt_addrec(std::string_view bytes, const KeyTexts& keys) {
  // Both checks come before anything is stored. Fewer keys than the file has are accepted, more
  // are not.
  if (bytes.size() > record_length_ || keys.size() > static_cast<std::size_t>(builder_->member_count())) {
    throw FileError(ST_BADARG, "fit a record into", name, description);
  }
  RecordPosition position = 0;
  try {
    // The record goes first, as its keys are stored with the position it gets. A record of full
    // length is passed on without a copy.
    position = builder_->add_record(bytes.size() == record_length_ ? bytes : padded(bytes, record_length_));
  } catch (const keyed::BulkFailure& failure) {
    fail(failure, "add a record to");
  }
  for (std::size_t member = 0; member < keys.size(); ++member) {
    const KeyedFileHeader& header = builder_->member(static_cast<int>(member));
    // Skipping leaves the numbering alone: the text at index 2 belongs to member 2 even when the
    // one at index 1 is empty.
    if (keys[member].empty()) continue;
    // The record is already stored here, and a refused key does not take it out again.
    if (keys[member].size() > server::text_length_of(header)) {
      throw FileError(ST_BADARG, "add a key to", name, description);
    }
    try {
      server::store_key(key_, header, keys[member], position);
      builder_->add_key(static_cast<int>(member), key_, position);
    } catch (const keyed::BulkFailure& failure) {
      fail(failure, "add a key to");
    }
  }
  return position;
}

void NewKeyedFile::finish() {
  try {
    builder_->finish();
  } catch (const keyed::BulkFailure& failure) {
    fail(failure, "write");
  }
}

void NewKeyedFile::fail(const keyed::BulkFailure& failure, const char* action) const {
  // Asked first, since status_of() sees only the engine's error and would lose the reason.
  // DiskFullError is itself a FileError, so a caller that treats it apart must catch it before the
  // other.
  if (failure.cause == DosError::disk_full) throw DiskFullError(action, name, description);
  throw FileError(status_of(failure.error), action, name, description);
}

}  // namespace qta
