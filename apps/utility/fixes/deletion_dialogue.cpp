/*
 * Carries the deletion of a master record from the prompt to the removal, for whatever file and
 * texts the caller describes. The user types an ID or picks one from a list, sees the name, and
 * confirms. The caller's refusal is asked before the confirmation, and its removal runs after a
 * yes.
 */
#include "apps/utility/fixes/deletion_dialogue.h"

#include <algorithm>

#include "runtime/lookup.h"

namespace qta::fixes {
namespace {

constexpr int id_column = 27;
constexpr int name_column = 38;

std::optional<std::string> look_up(Runtime& rt, const Deletion& deletion, const std::string& typed) {
  const auto id_of = [&](const KeyEntry& key) {
    return slice(key.text, deletion.prefix.size(), deletion.id_length);
  };
  const auto line = [&](const KeyEntry& key, std::string_view record) {
    return " " + id_of(key) + " - " + slice(record, deletion.name_offset, deletion.name_length);
  };
  // What was typed so far sets the place where the list starts, while the prefix keeps it to the
  // records chosen by earlier prompts.
  const Lookup lookup{.definition = deletion.list,
                      .line = line,
                      .start_key = deletion.prefix + typed,
                      .prefix = deletion.prefix,
                      .key_number = deletion.list_key};
  const std::optional<KeyEntry> chosen = rt_lookup(rt, deletion.master, lookup);
  // The ID is brought back to its full width, as the field would have given it, because it becomes
  // part of a longer key.
  return chosen ? std::optional(padded(id_of(*chosen), deletion.id_length)) : std::nullopt;
}

std::optional<Subject> ask_subject(Runtime& rt, const Deletion& deletion) {
  for (;;) {
    std::optional<std::string> id = blanks(deletion.id_length);
    const Input input = rt_inputfield(rt, deletion.prompt, *id);
    if (input.backwards()) return std::nullopt;
    if (input.key == key::f2 || is_blank(*id)) id = look_up(rt, deletion, *id);
    if (!id) continue;

    if (const std::optional<KeyEntry> key =
            deletion.master.find_prefix(deletion.prefix + *id + deletion.suffix)) {
      const std::string prompt = deletion.prompt;
      // The last character of the prompt closes the field for input. With "!" in its place the
      // same field shows the ID, which may have come from the list.
      rt_show(rt, prompt.substr(0, prompt.size() - 1) + "!", *id);
      return Subject{deletion.prefix + *id, key->position, deletion.master.rt_fetch(key->position)};
    }
    rt_message(rt, deletion.not_found);
  }
}

}  // namespace

bool run_deletion(Workbench& bench, const Deletion& deletion) {
  Runtime& rt = bench.rt;
  while (const std::optional<Subject> subject = ask_subject(rt, deletion)) {
    // The name starts at column 38 unless the ID reaches that far: 6 characters give 27 + 6 + 1 =
    // 34, so 38 holds; 15 characters give 43.
    rt_show(rt, move_to(0, std::max(name_column, id_column + deletion.id_length + 1)) + "H]" +
                    plain(slice(subject->bytes, deletion.name_offset, deletion.name_length)) + "<>");
    if (const auto refusal = deletion.refusal ? deletion.refusal(*subject) : std::nullopt) {
      rt_message(rt, *refusal);
      return true;
    }
    if (rt_inputyn(rt, deletion.confirmation, false).yes()) {
      // Set before the removal starts, so the change is noted even if the removal does not reach
      // its end.
      bench.data_changed = true;
      deletion.remove(*subject);
      // A no at the question does not come here: the loop asks for another record.
      return true;
    }
  }
  return false;
}

}  // namespace qta::fixes
