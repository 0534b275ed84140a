/*
 * Replaces several files of a directory as a group that a later run can finish. New contents wait
 * under numbered names, each number guarded by a mark that its owner keeps open, and an intent
 * file lists the renames under a checksum. Settling reads the intent, takes over its owner's mark
 * if nobody holds it, does the renames that remain, removes the intent and then clears contents
 * without an owner. A mark that can be removed is the sign that its owner is gone.
 */
#include "platform/staged_replacements.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <set>

namespace qta {
namespace {

constexpr std::size_t number_digits = 8;
constexpr int most_numbers_tried = 100;
constexpr std::string_view intent_heading = "QTA INTENT 1\n";
constexpr std::string_view owner_prefix = "OWNER ";
constexpr std::string_view end_prefix = "END ";

std::string random_number() {
  std::array<char, number_digits + 1> digits{};
  std::snprintf(digits.data(), digits.size(), "%08X", static_cast<unsigned>(std::random_device()()));
  return digits.data();
}

bool is_number(std::string_view stem) {
  return stem.size() == number_digits && stem.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

bool is_numbered(std::string_view name, std::string_view extension) {
  return name.size() == number_digits + extension.size() && name.ends_with(extension) &&
         is_number(name.substr(0, number_digits));
}

// A name of the directory itself: anything else in an intent, which anybody may have written, is refused.
bool is_plain_name(std::string_view name) {
  return !name.empty() && name.size() <= 12 && name.find_first_of("\\/:*?") == std::string_view::npos &&
         name != "." && name != "..";
}

// Detects an intent cut short or garbled. The cast gives a byte above 127 the same sum whether
// char is signed or not.
std::uint64_t checksum(std::string_view bytes) {
  std::uint64_t hash = 0xCBF29CE484222325;
  for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001B3;
  return hash;
}

std::string hexadecimal(std::uint64_t value) {
  std::array<char, 17> digits{};
  std::snprintf(digits.data(), digits.size(), "%016llX", static_cast<unsigned long long>(value));
  return digits.data();
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return {};
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Splits at the first blank, so the target may contain blanks, while the content, being a numbered
// name, cannot.
std::optional<StagedRename> rename_of(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  StagedRename rename{std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
  if (!is_numbered(rename.content, replacement_content_extension) || !is_plain_name(rename.target) ||
      is_replacement_file(rename.target))
    return std::nullopt;
  return rename;
}

bool is_absent(DosError error) {
  return error == DosError::file_not_found || error == DosError::path_not_found;
}

// The numbers that the directory's contents and marks bear.
std::set<std::string> numbers_in(FileSystem& files, const std::string& directory) {
  constexpr Attributes hidden_or_system = attribute::hidden | attribute::system;
  // A set, since a number can turn up twice, by its content and by its mark. Either alone counts
  // too, as a stop can leave just one of them.
  std::set<std::string> numbers;
  for (const std::string_view extension : {replacement_content_extension, replacement_mark_extension}) {
    const auto found = files.find(directory + "????????" + std::string(extension), hidden_or_system);
    if (!found) continue;
    // The wildcards also match names that are not eight hexadecimal digits; those are no
    // replacements and must not be cleared.
    for (const DirectoryEntry& entry : *found)
      if (is_numbered(entry.name, extension)) numbers.insert(entry.name.substr(0, number_digits));
  }
  return numbers;
}

// A mark that can be removed has no owner. The number is then taken with a mark of one's own, so that
// nobody can begin a new replacement under it while its old content goes.
void clear_if_ownerless(FileSystem& files, const std::string& directory, const std::string& number) {
  const std::string mark_path = directory + number + std::string(replacement_mark_extension);
  const DosError freed = files.remove(mark_path);
  // A missing mark goes on, since a content may stand there alone. Another failure, such as a mark
  // still held open, leaves the number untouched.
  if (failed(freed) && freed != DosError::file_not_found) return;
  auto mark = files.create(mark_path, Creation::must_be_new, Sharing::deny_all);
  if (!mark) return;
  static_cast<void>(files.remove(directory + number + std::string(replacement_content_extension)));
  // Closed before it is removed, because an open mark refuses removal, and only after the content
  // is gone, so that the number stays taken until then.
  mark->reset();
  static_cast<void>(files.remove(mark_path));
}

void clear_ownerless(FileSystem& files, const std::string& directory) {
  for (const std::string& number : numbers_in(files, directory)) clear_if_ownerless(files, directory, number);
}

}  // namespace

// A read-only file must become writable to be replaced, and gets its attributes back if it is not.
DosError replace_file(FileSystem& files, const std::string& content, const std::string& target) {
  const auto old = files.describe(target);
  const bool guarded = old && !old->is_directory() && (old->attributes & attribute::read_only) != 0;
  if (guarded) {
    if (const DosError error = files.set_attributes(target, attribute::archive); failed(error)) return error;
  }
  const DosError error = files.replace(content, target);
  if (failed(error) && guarded) static_cast<void>(files.set_attributes(target, old->attributes));
  return error;
}

bool is_replacement_file(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string_view::npos && name.substr(dot).starts_with(".#R");
}

// The checksum covers the lines before END, which comes last, so a text cut short at any point
// fails to decode.
std::string ReplacementIntent::encoded() const {
  std::string text(intent_heading);
  text += std::string(owner_prefix) + owner + '\n';
  for (const StagedRename& rename : renames) text += rename.content + ' ' + rename.target + '\n';
  return text + std::string(end_prefix) + hexadecimal(checksum(text)) + '\n';
}

std::optional<ReplacementIntent> ReplacementIntent::decoded(std::string_view text) {
  // The last END is the closing one, as a target such as "END X" may hold the same letters.
  const std::size_t end = text.rfind(end_prefix);
  if (end == std::string_view::npos ||
      text.substr(end) != std::string(end_prefix) + hexadecimal(checksum(text.substr(0, end))) + '\n')
    return std::nullopt;
  const std::vector<std::string_view> lines = lines_of(text.substr(0, end));
  if (lines.size() < 2 || std::string(lines[0]) + '\n' != intent_heading ||
      !lines[1].starts_with(owner_prefix))
    return std::nullopt;
  ReplacementIntent intent{std::string(lines[1].substr(owner_prefix.size())), {}};
  if (!is_numbered(intent.owner, replacement_mark_extension)) return std::nullopt;
  for (std::size_t line = 2; line < lines.size(); ++line) {
    auto rename = rename_of(lines[line]);
    if (!rename) return std::nullopt;
    intent.renames.push_back(std::move(*rename));
  }
  return intent;
}

std::string HeldMark::content_path() const {
  return path.substr(0, path.size() - replacement_mark_extension.size()) +
         std::string(replacement_content_extension);
}

// Can be called twice: the first call empties file, so the second leaves alone a mark that
// somebody else may have made at this path since.
void HeldMark::let_go(FileSystem& files) {
  if (!file) return;
  file.reset();
  static_cast<void>(files.remove(path));
}

// Tries numbers until the mark is new and no content bears its number. Only these two clashes lead
// to another try; other errors return at once, and 100 clashes give file_exists.
DosResult<HeldMark> take_mark(FileSystem& files, const std::string& directory) {
  for (int attempt = 0; attempt < most_numbers_tried; ++attempt) {
    HeldMark mark{random_number(), {}, {}};
    mark.path = directory + mark.number + std::string(replacement_mark_extension);
    auto created = files.create(mark.path, Creation::must_be_new, Sharing::deny_all);
    if (!created && created.error() == DosError::file_exists) continue;
    if (!created) return created.error();
    // A content of the same number that a dead owner left is not ours to write over.
    if (files.exists(mark.content_path())) {
      mark.file = std::move(*created);
      mark.let_go(files);
      continue;
    }
    mark.file = std::move(*created);
    return mark;
  }
  return DosError::file_exists;
}

// Can be repeated: a content that is gone counts as already renamed. If a run stops after the
// first of three renames, the next skips that one and does the other two. A failure leaves the
// intent in place for another try.
DosError carry_out(FileSystem& files, const std::string& directory, const ReplacementIntent& intent) {
  for (const StagedRename& rename : intent.renames) {
    const std::string content = directory + rename.content;
    if (!files.exists(content)) continue;
    const DosError error = replace_file(files, content, directory + rename.target);
    if (failed(error) && !is_absent(error)) return error;
  }
  // Removed last, since without the intent the contents still waiting would count as leftovers and
  // be cleared.
  const DosError error = files.remove(directory + std::string(replacement_intent_name));
  return is_absent(error) ? DosError::none : error;
}

IntentState settle_replacement_intent(FileSystem& files, const std::string& directory) {
  const CriticalErrorScope without_prompts(files, nullptr);
  const std::string intent_path = directory + std::string(replacement_intent_name);
  const auto text = read_file(files, intent_path);
  if (!text && is_absent(text.error())) return IntentState::none;
  // Its owner writes it in one go, holding it to itself.
  if (!text) return text.error() == DosError::sharing_violation ? IntentState::at_work : IntentState::blocked;
  const auto intent = ReplacementIntent::decoded(*text);
  // An intent that does not decode gives no renames to finish: it is removed, then the ownerless
  // contents, and the targets stay as they are.
  if (!intent) {
    if (const DosError error = files.remove(intent_path); failed(error) && !is_absent(error))
      return IntentState::blocked;
    clear_ownerless(files, directory);
    return IntentState::settled;
  }
  const std::string owner = directory + intent->owner;
  // The removal tests the owner: a mark held open gives sharing_violation. An absent mark lets the
  // work go on, as an earlier run may have stopped after removing it.
  const DosError freed = files.remove(owner);
  if (freed == DosError::sharing_violation) return IntentState::at_work;
  if (failed(freed) && !is_absent(freed)) return IntentState::blocked;
  // Taking the mark anew keeps two stations from carrying out one intent at once. One that loses
  // the race between the removal and this line gets file_exists.
  auto taken = files.create(owner, Creation::must_be_new, Sharing::deny_all);
  if (!taken) return taken.error() == DosError::file_exists ? IntentState::at_work : IntentState::blocked;
  HeldMark mark{intent->owner.substr(0, number_digits), owner, std::move(*taken)};
  const DosError error = carry_out(files, directory, *intent);
  // Let go before the error is looked at, so that a failed run keeps no mark, and before the
  // clearing, which would take a held mark for an owner at work.
  mark.let_go(files);
  // The intent may still stand here, and clearing now would delete contents that it needs.
  if (failed(error)) return IntentState::blocked;
  clear_ownerless(files, directory);
  return IntentState::settled;
}

void clear_leftover_replacements(FileSystem& files, const std::string& directory) {
  const CriticalErrorScope without_prompts(files, nullptr);
  const IntentState intent = settle_replacement_intent(files, directory);
  // An intent that still stands needs its contents. After none, nothing has been cleared yet, so
  // the clearing below has to do it.
  if (intent == IntentState::at_work || intent == IntentState::blocked) return;
  clear_ownerless(files, directory);
}

}  // namespace qta
