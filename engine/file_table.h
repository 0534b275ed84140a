#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node_store.h"
#include "platform/file_system.h"

namespace qta::keyed {

// Where a walk through an index member stands. It is a key, not a place in a node, so that no change by
// this station or another makes the walk skip or repeat one.
using CurrentKey = std::optional<std::string>;

// What a file number stands for. An index takes a number for each member; they share the file.
struct FileControl {
  struct Host {
    std::string path;
    KeyedFile file;
    std::uint64_t last_use = 0;
  };

  std::shared_ptr<Host> host;  // null while the number is free
  int member = 0;
  std::unique_ptr<NodeStore> nodes;  // of an index member, once it is defined
  CurrentKey current_key;

  KeyedFile& file() const { return host->file; }
};

// The engine's file numbers. Files that are not permanent share 20 handles: the one that has gone unused
// the longest and holds no locks gives up its handle, and gets one back when it is next used.
// Failures are thrown as Failure.
class FileTable {
 public:
  FileTable(FileSystem& files, Clock& clock) : files_(files), clock_(clock) {}

  void resize(int slots) { slots_.resize(slots); }
  int size() const { return static_cast<int>(slots_.size()); }
  void require_free(int first_number, int count) const;

  void open(int number, std::string_view name, int mode, int largest_node_size);
  void create(int number, std::string_view name, int mode, const KeyedFileHeader& header);
  void close(int number);

  // An open file, which may be without its handle; and one that is ready for use.
  FileControl& find(int number);
  FileControl& use(int number);

  // After a change that was given up: what is remembered of the files may be of writes that never happened.
  void forget_unwritten();

 private:
  void enter(int number, std::string_view name, KeyedFile file);
  DosResult<FileHandle> get_handle(int mode, const std::function<DosResult<FileHandle>()>& attempt);
  int shared_handles() const;
  bool spare_a_handle();

  FileSystem& files_;
  Clock& clock_;
  std::vector<FileControl> slots_;
  std::uint64_t uses_ = 0;
};

}  // namespace qta::keyed
