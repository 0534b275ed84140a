/*
 * Turns text into 8.3 names, matches them against wildcards and splits or trims text for the
 * platform. Names are split at the first dot into stem and extension, and each part is then
 * checked or matched by itself. Capitals are made for ASCII letters only, whatever the locale.
 */
#include "platform/dos_name.h"

#include <algorithm>

#include "platform/file_system.h"

namespace qta {
namespace {

constexpr std::size_t stem_length = 8;
constexpr std::size_t extension_length = 3;

struct NameParts {
  std::string_view stem;
  std::string_view extension;
};

NameParts parts_of(std::string_view name) {
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) return {name, {}};
  // Further dots stay in the extension, where checked_part() rejects them: A.B.C gives the
  // extension B.C.
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool is_forbidden(char character) {
  constexpr std::string_view forbidden = "\"*+,./:;<=>?[\\]|\x7F";
  // The cast keeps bytes above 0x7F from counting as negative and so as control characters; they
  // are allowed.
  return static_cast<unsigned char>(character) < ' ' || forbidden.find(character) != std::string_view::npos;
}

std::optional<std::string> checked_part(std::string_view part, std::size_t length) {
  // The whole part is checked before it is cut, so a forbidden character beyond the eighth place
  // still spoils the name. Blanks are trimmed after the cut, which may have exposed one.
  if (std::any_of(part.begin(), part.end(), is_forbidden)) return std::nullopt;
  part = part.substr(0, length);
  while (part.ends_with(' ')) part.remove_suffix(1);
  return ascii_capitals(part);
}

// Both sides count as padded with blanks, so that '?' also matches the end of a short name.
bool part_matches(std::string_view pattern, std::string_view part, std::size_t length) {
  for (std::size_t index = 0; index < length; ++index) {
    const char wanted = index < pattern.size() ? pattern[index] : ' ';
    const char found = index < part.size() ? part[index] : ' ';
    // The rest of the pattern part is ignored after a star, so A*B matches whatever A* does.
    if (wanted == '*') return true;
    if (wanted != '?' && ascii_capital(wanted) != ascii_capital(found)) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> dos_name(std::string_view text) {
  const NameParts parts = parts_of(text);
  const auto stem = checked_part(parts.stem, stem_length);
  const auto extension = checked_part(parts.extension, extension_length);
  // The extension may be empty, the stem may not. A name such as longfilename.text becomes
  // LONGFILE.TEX.
  if (!stem || !extension || stem->empty()) return std::nullopt;
  return extension->empty() ? *stem : *stem + '.' + *extension;
}

std::optional<std::string> visible_name(std::string_view host_name) {
  auto name = dos_name(host_name);
  // Capitals keep the length, so a difference means that something was cut or dropped: notes.html
  // has 10 characters and NOTES.HTM 9. A trailing dot or blank hides a file in the same way.
  if (name && name->size() != host_name.size()) return std::nullopt;
  return name;
}

bool matches_wildcard(std::string_view pattern, std::string_view name) {
  const NameParts wanted = parts_of(pattern);
  const NameParts found = parts_of(name);
  // A pattern without a dot asks for an empty extension: * matches README but not README.TXT,
  // while *.* matches both.
  return part_matches(wanted.stem, found.stem, stem_length) &&
         part_matches(wanted.extension, found.extension, extension_length);
}

char ascii_capital(char character) {
  return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

std::string ascii_capitals(std::string_view text) {
  std::string result(text);
  for (char& character : result) character = ascii_capital(character);
  return result;
}

bool starts_with_drive(std::string_view text) {
  return text.size() >= 2 && text[1] == ':' && ascii_capital(text[0]) >= 'A' && ascii_capital(text[0]) <= 'Z';
}

std::string_view stripped(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  // Text of nothing but blanks must leave here, as substr() throws for a start at npos. The result
  // otherwise points into the caller's text and must not outlive it.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> pieces_between(std::string_view separators, std::string_view text) {
  std::vector<std::string> pieces;
  for (std::size_t start = text.find_first_not_of(separators); start != std::string_view::npos;) {
    const std::size_t end = text.find_first_of(separators, start);
    // For the last piece end is npos; substr() cuts the oversized count to what is left, and the
    // next search from npos finds nothing and ends the loop.
    pieces.emplace_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return pieces;
}

}  // namespace qta
