#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The list file, ARCH.LST, names each module's data files once:
//
//   @GL                the line that opens a group
//   GLMAST.D%0         an entry is a line's first word; %0 to %9 are the reference's arguments
//   !GLTEMP.*          '!' marks an entry that need not match a file
//
// A group ends at the next '@' line or at an empty line. The lines at the top form the default group.

namespace qta::archive {

inline constexpr std::string_view default_list_file = "ARCH.LST";

// One group word, [d:][path]group[/arg[,arg...]], taken apart and put in capitals.
struct GroupReference {
  std::string word;  // as given
  std::optional<char> drive;
  std::string directory;               // "", "\", "DATA\" or "\QTA\DATA\": ready to go before a name
  std::string group;                   // empty for the default group
  std::vector<std::string> arguments;  // the first ten, each cut to 12 characters
};

GroupReference parse_group_reference(std::string_view word);
// Each blank-separated word of the text; the default group when there is none.
std::vector<GroupReference> parse_group_references(std::string_view text);

struct ListEntry {
  std::string line;     // as written, for messages
  std::string pattern;  // with the arguments put in, cut to 12 characters
  bool optional = false;
};

class ListFile {
 public:
  explicit ListFile(std::string_view content);

  // Nothing when the file has no such group. A group may be there and have no entries.
  std::optional<std::vector<ListEntry>> entries(const GroupReference& reference) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace qta::archive
