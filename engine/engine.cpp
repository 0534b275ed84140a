#include "engine/engine.h"

#include <new>

#include "engine/data_records.h"
#include "engine/index_search.h"
#include "engine/index_update.h"

namespace qta {

using namespace keyed;

namespace {

constexpr int least_buffers = 3;
constexpr int most_node_pages = 255;  // the byte counts in a node have 15 bits

std::string whole_key(const FileControl& member, std::string_view key) {
  std::string whole(key);
  whole.resize(member.nodes->layout().key_length, '\0');
  return whole;
}

std::string key_of_record(const FileControl& member, std::string_view key, FilePosition position) {
  std::string whole = whole_key(member, key);
  if (member.nodes->layout().duplicates) set_position_suffix(whole, position);
  return whole;
}

}  // namespace

// An operation either throws its error or leaves it in last_error_.
template <class Operation>
KeyedError KeyedFileEngine::attempt(Operation operation) {
  last_error_ = KE_OK;
  try {
    operation();
  } catch (const Failure& failure) {
    last_error_ = failure.error;
  } catch (const std::bad_alloc&) {
    last_error_ = KE_NOMEM;
  }
  return last_error_;
}

template <class Search>
FilePosition KeyedFileEngine::search(int member, std::string& found, Search run) {
  std::optional<Entry> entry;
  attempt([&] {
    FileControl& slot = index_member(member);
    entry = run(slot);
    slot.current_key = entry ? CurrentKey(entry->key) : std::nullopt;
  });
  found = entry ? std::move(entry->key) : std::string();
  return entry ? entry->pointer : 0;
}

KeyedFile& KeyedFileEngine::data_file(int file) {
  require(table_.find(file).file().type() == KeyedFileType::fixed_data, KE_FILEKIND);
  return table_.use(file).file();
}

FileControl& KeyedFileEngine::index_member(int member) {
  const FileControl& slot = table_.find(member);
  require(slot.file().type() == KeyedFileType::index, KE_FILEKIND);
  require(slot.nodes != nullptr, KE_NOTOPEN);
  return table_.use(member);
}

KeyedError KeyedFileEngine::kfinit(int buffers, int file_slots, int node_pages) {
  return attempt([&] {
    require(buffers >= least_buffers && file_slots >= 0 && node_pages >= 1 && node_pages <= most_node_pages,
            KE_BADINIT);
    require(node_size_ == 0, KE_STARTED);
    table_.resize(file_slots);
    node_size_ = node_pages * node_page_size;
  });
}

KeyedError KeyedFileEngine::kfcreatedat(int file, std::string_view name, int record_length, int extend_step,
                                        int mode) {
  return attempt([&] {
    table_.require_free(file, 1);
    table_.create(file, name, mode, new_data_header(record_length, extend_step, mode, node_size_));
  });
}

KeyedError KeyedFileEngine::kfcreateidx(int file, std::string_view name, const KeyDefinition& key,
                                        int additional_members, int extend_step, int mode) {
  return attempt([&] {
    require(additional_members >= 0 && additional_members <= most_additional_members, KE_MEMBER);
    table_.require_free(file, additional_members + 1);
    table_.create(file, name, mode, new_index_header(key, additional_members, extend_step, mode, node_size_));
  });
}

KeyedError KeyedFileEngine::kfcreatemem(int host_file, const KeyDefinition& key, int member) {
  return attempt([&] {
    const FileControl& host = index_member(host_file);
    require(host.member == 0, KE_FILEKIND);
    require(member >= 1 && member < host.file().member_count(), KE_MEMBER);
    FileControl& slot = table_.find(host_file + member);
    require(slot.nodes == nullptr, KE_INUSE);
    host.file().write_header(new_member_header(key, member, node_size_), member);
    slot.nodes = std::make_unique<NodeStore>(host.file(), member);
  });
}

KeyedError KeyedFileEngine::kfopen(int file, std::string_view name, int mode) {
  return attempt([&] { table_.open(file, name, mode, node_size_); });
}

KeyedError KeyedFileEngine::kfforget() {
  return attempt([&] { table_.forget_unwritten(); });
}

KeyedError KeyedFileEngine::kfsync(int file) {
  return attempt([&] { table_.find(file).file().sync(); });
}

KeyedError KeyedFileEngine::kfclose(int file) {
  return attempt([&] { table_.close(file); });
}

KeyedError KeyedFileEngine::kfheader(int file, KeyedFileHeader& header) {
  return attempt([&] {
    const FileControl& slot = table_.use(file);
    const ReadLatch latch(slot.file());
    slot.file().refresh_headers();
    header = slot.file().header(slot.member);
  });
}

const KeyedFileHeader& KeyedFileEngine::known_header(int file) {
  const FileControl& slot = table_.find(file);
  return slot.file().header(slot.member);
}

FilePosition KeyedFileEngine::kfnewrec(int file) {
  FilePosition position = 0;
  attempt([&] { position = allocate_record(data_file(file)); });
  return position;
}

FilePosition KeyedFileEngine::kfaddrec(int file, std::string_view buffer) {
  FilePosition position = 0;
  attempt([&] { position = store_record(data_file(file), buffer); });
  return position;
}

KeyedError KeyedFileEngine::kfdelrec(int file, FilePosition position) {
  return attempt([&] { release_record(data_file(file), position); });
}

KeyedError KeyedFileEngine::kfreadrec(int file, FilePosition position, std::span<char> buffer) {
  return attempt([&] { read_record(data_file(file), position, buffer); });
}

KeyedError KeyedFileEngine::kfwriterec(int file, FilePosition position, std::string_view buffer) {
  return attempt([&] { write_record(data_file(file), position, buffer); });
}

std::uint32_t KeyedFileEngine::kfactive(int file) {
  KeyedFileHeader header;
  return failed(kfheader(file, header)) ? 0 : header.active_records.value();
}

bool KeyedFileEngine::holds_record_lock(int file, FilePosition position) {
  try {
    return table_.find(file).file().holds_lock(position);
  } catch (const Failure&) {
    return false;
  }
}

KeyedError KeyedFileEngine::kflockrec(int file, RecordLockAction action, FilePosition position) {
  return attempt([&] {
    KeyedFile& data = table_.use(file).file();
    require(data.type() != KeyedFileType::index, KE_FILEKIND);
    if (action == RecordLockAction::lock) {
      data.lock(position);
    } else {
      last_error_ = data.unlock(position);
    }
  });
}

FilePosition KeyedFileEngine::kfkeyeq(int member, std::string_view key) {
  std::optional<Entry> entry;
  attempt([&] {
    FileControl& slot = index_member(member);
    slot.current_key = whole_key(slot, key);
    entry = find_equal(*slot.nodes, *slot.current_key);
  });
  return entry ? entry->pointer : 0;
}

FilePosition KeyedFileEngine::kfkeyge(int member, std::string_view key, std::string& found) {
  return search(member, found, [&](FileControl& slot) {
    return find_above(*slot.nodes, whole_key(slot, key), Bound::inclusive);
  });
}

FilePosition KeyedFileEngine::kfkeygt(int member, std::string_view key, std::string& found) {
  return search(member, found, [&](FileControl& slot) {
    return find_above(*slot.nodes, whole_key(slot, key), Bound::exclusive);
  });
}

FilePosition KeyedFileEngine::kfkeylt(int member, std::string_view key, std::string& found) {
  return search(member, found, [&](FileControl& slot) {
    return find_below(*slot.nodes, whole_key(slot, key), Bound::exclusive);
  });
}

FilePosition KeyedFileEngine::kfkeyfirst(int member, std::string& found) {
  return search(member, found, [](FileControl& slot) {
    return find_above(*slot.nodes, slot.nodes->layout().lowest_key(), Bound::inclusive);
  });
}

FilePosition KeyedFileEngine::kfkeylast(int member, std::string& found) {
  return search(member, found, [](FileControl& slot) {
    return find_below(*slot.nodes, slot.nodes->layout().highest_key(), Bound::inclusive);
  });
}

FilePosition KeyedFileEngine::kfkeynext(int member, std::string& found) {
  return search(member, found, [](FileControl& slot) {
    return slot.current_key ? find_above(*slot.nodes, *slot.current_key, Bound::exclusive) : std::nullopt;
  });
}

FilePosition KeyedFileEngine::kfkeyprev(int member, std::string& found) {
  return search(member, found, [](FileControl& slot) {
    return slot.current_key ? find_below(*slot.nodes, *slot.current_key, Bound::exclusive) : std::nullopt;
  });
}

KeyedError KeyedFileEngine::kfaddkey(int member, std::string_view key, FilePosition position,
                                     SplitRule rule) {
  return attempt([&] {
    const FileControl& slot = index_member(member);
    require(position != 0, KE_ZEROPOS);
    last_error_ = add_key(*slot.nodes, key_of_record(slot, key, position), position, rule);
  });
}

KeyedError KeyedFileEngine::kfdelkey(int member, std::string_view key, FilePosition position) {
  return attempt([&] {
    const FileControl& slot = index_member(member);
    last_error_ = delete_key(*slot.nodes, key_of_record(slot, key, position), position);
  });
}

}  // namespace qta
