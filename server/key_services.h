/*
 * Declares a cursor-style view of one file's index, in which key numbers counted from 1 are mapped
 * onto consecutive member numbers of the engine.
 */
#pragma once

#include <string>

#include "server/file_set.h"

namespace qta::server {

// The gate's services on the keys of one open file that has an index.
class KeyServices {
 public:
  // The first member and the key count are copied from `file`, while the engine is held by
  // reference and must outlive this object.
  KeyServices(KeyedFileEngine& engine, const SetFile& file)
      : engine_(engine), first_member_(file.index.value()), key_count_(file.key_count) {}

  int text_length(int key_number);

  Status first(KeyEntry& key);
  Status last(KeyEntry& key);
  Status find(KeyEntry& key);
  Status exact(KeyEntry& key);
  Status next(KeyEntry& key);
  Status previous(KeyEntry& key);
  Status skip(KeyEntry& key);
  Status back(KeyEntry& key);

  Status add(const KeyEntry& key, KeySplit split);
  Status remove(KeyEntry& key);

 private:
  enum class Search { first, last, not_less, greater, less };
  // What a read answers, by what it found.
  struct Statuses {
    Status same_text;
    Status other_text;
    Status other_key_number;
  };

  bool has_key_number(int key_number) const { return key_number >= 1 && key_number <= key_count_; }
  // With first_member_ 7, key number 3 is member 9. No range is checked here, so callers test
  // has_key_number() or clamp the number first.
  int member(int key_number) const { return first_member_ + key_number - 1; }
  const KeyedFileHeader& header(int key_number) { return engine_.known_header(member(key_number)); }

  Status read(KeyEntry& key, Search search, RecordPosition from, Statuses statuses);
  RecordPosition run(Search search, int key_number, const std::string& sought, std::string& found);

  KeyedFileEngine& engine_;
  int first_member_;
  int key_count_;
};

}  // namespace qta::server
