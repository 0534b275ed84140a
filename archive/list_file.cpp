/*
 * Takes apart the group words of a command line and looks up their entries in the text of a list
 * file. parse_group_reference() yields the group name and the arguments; ListFile::entries() finds
 * the heading of that group and puts the arguments into the patterns below it. ListFile keeps its
 * own copy of the lines, so the content need not outlive the constructor.
 */
#include "archive/list_file.h"

#include <algorithm>

#include "platform/dos_name.h"
#include "support/text.h"

namespace qta::archive {
namespace {

constexpr std::size_t longest_line = 80;
constexpr std::size_t longest_name = 12;
constexpr std::size_t most_arguments = 10;
constexpr char end_of_text = '\x1A';
constexpr std::string_view separators = " \t";

std::string_view first_word(std::string_view line) {
  // A line of blanks gives npos, which min() turns into the whole line, leaving an empty word.
  line.remove_prefix(std::min(line.find_first_not_of(separators), line.size()));
  return line.substr(0, line.find_first_of(separators));
}

// With the argument "01", "GLMAST.D%0" becomes "GLMAST.D01". A digit without an argument adds
// nothing, "%%" gives one '%', and a '%' at the end is dropped.
std::string expanded(std::string_view entry, const std::vector<std::string>& arguments) {
  std::string pattern;
  for (std::size_t at = 0; at < entry.size(); ++at) {
    if (entry[at] != '%') {
      pattern += entry[at];
    } else if (++at < entry.size()) {
      const auto index = static_cast<std::size_t>(entry[at] - '0');
      if (!is_digit(entry[at]))
        pattern += entry[at];
      else if (index < arguments.size())
        pattern += arguments[index];
    }
  }
  return pattern.substr(0, longest_name);
}

}  // namespace

GroupReference parse_group_reference(std::string_view word) {
  GroupReference reference{.word = std::string(word)};
  std::string name = capitals(word);
  // The arguments go first, so that a colon or backslash in them is not taken for part of the
  // path. "c:data\gl/01,02" gives drive C, directory "DATA\", group "GL" and two arguments.
  if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
    for (std::string_view argument : split(std::string_view(name).substr(slash + 1), ','))
      if (reference.arguments.size() < most_arguments)
        reference.arguments.emplace_back(argument.substr(0, longest_name));
    name.resize(slash);
  }
  if (name.size() >= 2 && name[1] == ':') {
    reference.drive = name[0];
    name.erase(0, 2);
  }
  const std::size_t backslash = name.rfind('\\');
  const std::size_t group_start = backslash == std::string::npos ? 0 : backslash + 1;
  reference.directory = name.substr(0, group_start);
  reference.group = name.substr(group_start);
  return reference;
}

std::vector<GroupReference> parse_group_references(std::string_view text) {
  std::vector<GroupReference> references;
  for (std::string_view word : pieces_between(separators, text))
    references.push_back(parse_group_reference(word));
  if (references.empty()) references.emplace_back();
  return references;
}

ListFile::ListFile(std::string_view content) {
  // Without an end-of-text character find() gives npos and the whole content is kept.
  for (std::string_view line : split(content.substr(0, content.find(end_of_text)), '\n')) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines_.emplace_back(line.substr(0, longest_line));
  }
}

std::optional<std::vector<ListEntry>> ListFile::entries(const GroupReference& reference) const {
  auto line = lines_.begin();
  if (!reference.group.empty()) {
    const std::string heading = "@" + reference.group;
    line = std::find_if(line, lines_.end(), [&](const std::string& text) {
      // The rest of a heading line is free for remarks: "@gl ledger" opens group GL.
      return equal_ignoring_case(first_word(text), heading);
    });
    if (line == lines_.end()) return std::nullopt;
    ++line;
  }

  std::vector<ListEntry> found;
  for (; line != lines_.end(); ++line) {
    const std::string_view word = first_word(*line);
    // For the default group this may be the very first line, which gives an empty list rather than
    // nothing.
    if (word.empty() || word.starts_with('@')) break;
    const bool optional = word.starts_with('!');
    // The '!' is taken off before the cut, so it does not use up one of the 12 characters.
    found.push_back({*line, expanded(word.substr(optional ? 1 : 0), reference.arguments), optional});
  }
  return found;
}

}  // namespace qta::archive
