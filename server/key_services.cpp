/*
 * Answers searches in an index in terms of a program's own key texts instead of stored keys. The
 * search calls differ only in the comparison, the position and the statuses that they hand to
 * read(), which builds the stored key, has run() ask the engine, and turns the key found back into
 * text. The caller's KeyEntry is the only cursor: whatever entry a read finds overwrites it, even
 * when the status is ST_NOMATCH, and a later call can go on from there.
 */
#include "server/key_services.h"

#include <algorithm>
#include <limits>

#include "server/key_text.h"

namespace qta::server {
namespace {

// Positions that sort before and after every duplicate of a text.
constexpr RecordPosition before_all = 0;
constexpr RecordPosition after_all = std::numeric_limits<RecordPosition>::max();

}  // namespace

int KeyServices::text_length(int key_number) {
  return static_cast<int>(text_length_of(header(std::clamp(key_number, 1, key_count_))));
}

Status KeyServices::first(KeyEntry& key) {
  key.key_number = std::max(key.key_number, 1);
  return read(key, Search::first, before_all, {ST_OK, ST_OK, ST_OTHERKEY});
}

Status KeyServices::last(KeyEntry& key) {
  return read(key, Search::last, after_all, {ST_OK, ST_OK, ST_OTHERKEY});
}

Status KeyServices::find(KeyEntry& key) {
  return read(key, Search::not_less, before_all, {ST_OK, ST_NOMATCH, ST_NOMATCH});
}

Status KeyServices::exact(KeyEntry& key) {
  // read() overwrites key.position, so the wanted one is kept to tell a hit from a later duplicate
  // of the same text. With duplicates at 100 and 300, asking for 200 finds 300 and answers
  // ST_NOMATCH.
  const RecordPosition wanted = key.position;
  const Status status = read(key, Search::not_less, wanted, {ST_OK, ST_NOMATCH, ST_NOMATCH});
  return status == ST_OK && key.position != wanted ? ST_NOMATCH : status;
}

Status KeyServices::next(KeyEntry& key) {
  return read(key, Search::greater, key.position, {ST_OK, ST_KEYDIFF, ST_OTHERKEY});
}

Status KeyServices::previous(KeyEntry& key) {
  return read(key, Search::less, key.position, {ST_OK, ST_KEYDIFF, ST_OTHERKEY});
}

Status KeyServices::skip(KeyEntry& key) {
  return read(key, Search::greater, after_all, {ST_OK, ST_OK, ST_OTHERKEY});
}

Status KeyServices::back(KeyEntry& key) {
  return read(key, Search::less, before_all, {ST_OK, ST_OK, ST_OTHERKEY});
}

Status KeyServices::read(KeyEntry& key, Search search, RecordPosition from, Statuses statuses) {
  if (!has_key_number(key.key_number)) return ST_NOKEY;
  const bool forward = search != Search::last && search != Search::less;
  const std::string sought = stored_key(header(key.key_number), key.text, from);

  std::string found;
  for (int number = key.key_number; has_key_number(number); number += forward ? 1 : -1) {
    const RecordPosition position = run(search, number, sought, found);
    if (failed(engine_.last_error())) return ST_ERROR;
    if (!found.empty()) {
      std::string text = text_of_key(header(number), found);
      // A walk goes on from the text and the position. From a damaged key it would never get any further.
      if (stored_key(header(number), text, position) != found) {
        engine_.set_last_error(KE_DAMAGED);
        return ST_ERROR;
      }
      const Status by_text = text == key.text ? statuses.same_text : statuses.other_text;
      // Leaving the key number outweighs the text: next() from "ADAMS" under key 1 to "ADAMS"
      // under key 2 answers ST_OTHERKEY, although the texts are equal.
      const Status status = number == key.key_number ? by_text : statuses.other_key_number;
      key = {number, std::move(text), position};
      return status;
    }
    // Nothing was found under this number, so the neighbouring one is entered at its near end,
    // where the sought text no longer matters. Running past key number 1 or key_count_ ends in
    // ST_NOKEY and leaves the entry as it was.
    search = forward ? Search::first : Search::last;
  }
  return ST_NOKEY;
}

RecordPosition KeyServices::run(Search search, int key_number, const std::string& sought,
                                std::string& found) {
  switch (search) {
    case Search::first: return engine_.kfkeyfirst(member(key_number), found);
    case Search::last: return engine_.kfkeylast(member(key_number), found);
    case Search::not_less: return engine_.kfkeyge(member(key_number), sought, found);
    case Search::greater: return engine_.kfkeygt(member(key_number), sought, found);
    case Search::less: return engine_.kfkeylt(member(key_number), sought, found);
  }
  return 0;
}

Status KeyServices::add(const KeyEntry& key, KeySplit split) {
  if (key.position == 0 || !has_key_number(key.key_number)) return ST_BADARG;
  const KeyedFileHeader& description = header(key.key_number);
  if (key.text.size() > text_length_of(description)) return ST_BADARG;

  const SplitRule rule = split == KeySplit::halves ? SplitRule::halves : SplitRule::keep_seventh;
  const KeyedError error = engine_.kfaddkey(
      member(key.key_number), stored_key(description, key.text, key.position), key.position, rule);
  if (error == KE_KEYEXISTS) return ST_DUPKEY;
  return failed(error) ? ST_ERROR : ST_OK;
}

Status KeyServices::remove(KeyEntry& key) {
  if (!has_key_number(key.key_number)) return ST_NOMATCH;
  const KeyedError error = engine_.kfdelkey(
      member(key.key_number), stored_key(header(key.key_number), key.text, key.position), key.position);
  if (failed(error)) return error == KE_NOKEY || error == KE_KEYPOS ? ST_NOMATCH : ST_ERROR;
  // The deleted entry's text and position still mark its place, so this finds the entry that
  // followed it, if need be under a higher key number. ST_NOKEY here means that the deletion
  // succeeded and nothing follows.
  return read(key, Search::not_less, key.position, {ST_OK, ST_OK, ST_OK});
}

}  // namespace qta::server
