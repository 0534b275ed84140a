/*
 * Small helpers for keys, menu definitions and the inventory options, which report the failures
 * they expect as return values for the caller to act on.
 */
#include "apps/po/common_routines.h"

#include "runtime/messages.h"

namespace qta::po {
namespace {

bool move_key(const KeyedFile& file, KeyEntry key, const std::string& new_text) {
  try {
    if (!file.rt_delkeyraw(key)) return false;
    key.text = new_text;
    file.rt_addkey(key);
    return true;
  } catch (const FileError&) {
    return false;
  }
}

}  // namespace

// An empty text has no bad character, and a count beyond its end does no harm, since substr stops
// there.
bool HASBADCHAR(std::string_view text, std::string_view allowed, std::size_t count) {
  return text.substr(0, count).find_first_not_of(allowed) != std::string_view::npos;
}

std::optional<KeyEntry> HASKEYPREFIX(const KeyedFile& lines, std::string_view prefix,
                                     std::string_view characters) {
  for (const char character : characters) {
    if (auto key = lines.find_key(std::string(prefix) + character)) return key;
  }
  return std::nullopt;
}

Rekeyed REKEYLINE(const KeyedFile& lines, RecordPosition position, std::string_view old_key, char new_kind) {
  const std::string number = Text<6>(old_key).str();
  const char old_kind = Text<7>(old_key)[number.size()];
  // Old key "000123A" and new kind 'B' make key 1 "000123B", and key 2 goes from "A000123" to
  // "B000123". Key 2 is not touched unless key 1 has moved, so key_2_failed means that key 1
  // already has the new kind.
  if (!move_key(lines, {PoLineRecord::by_order, number + old_kind, position}, number + new_kind)) {
    return Rekeyed::key_1_failed;
  }
  if (!move_key(lines, {PoLineRecord::by_kind, old_kind + number, position}, new_kind + number)) {
    return Rekeyed::key_2_failed;
  }
  return Rekeyed::done;
}

bool MENUSTART(std::string& menu_def, int last_choice) {
  constexpr int last_item = 200;
  const std::size_t place = menu_def.find("@@");
  if (place == std::string::npos) return false;
  // A choice outside 1 to 200 is written as "00", and 7 as "07".
  menu_def.replace(place, 2, two_digits(last_choice >= 1 && last_choice <= last_item ? last_choice : 0));
  return true;
}

bool OPENINOPTIONS(Runtime& rt, const PoOptionsRecord& options, InventoryAccess access, FileHandle& file) {
  if (options.inventory_interface != 'Y') return true;
  // A handle that this program still held could itself cause the sharing violation, so it goes
  // first.
  file.reset();
  const std::string name =
      options_file_name(rt.common.company_rec.path(Module::in), Module::in, rt.common.company_id);
  const Sharing sharing = access == InventoryAccess::deny_write ? Sharing::deny_write : Sharing::deny_none;
  DosResult<FileHandle> opened = rt.files().open(name, {Access::read_write, sharing});
  if (opened.error() == DosError::sharing_violation) {
    rt_message(rt, coded(92));
    return false;
  }
  file = require(std::move(opened), "open " + name);
  return true;
}

}  // namespace qta::po
