#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/list_file.h"
#include "platform/program_entry.h"

// What the three utilities' command lines have in common. Each check ends the run with its message.

namespace qta::archive {

// What follows /F.
struct ListReference {
  std::string file{default_list_file};
  std::vector<GroupReference> groups;  // never empty
};

struct Switches {
  std::string letters;
  std::optional<ListReference> list;
  std::optional<std::string> format_size;  // "1.44" of "/1.44"

  bool has(char letter) const { return letters.find(letter) != std::string::npos; }
};

bool is_switch(std::string_view word);
bool is_switch(std::string_view word, char letter);

// The arguments from `first` on. `accepted` holds the capital letters, and '#' for a format size.
Switches parse_switches(const Arguments& arguments, std::size_t first, std::string_view accepted);

// Ends the run with the text when the only argument is "?".
void offer_usage(const Arguments& arguments, std::string_view usage);

// The drive letters of the first and the second argument, in capitals.
char source_drive(FileSystem& files, const Arguments& arguments);
char destination_drive(FileSystem& files, const Arguments& arguments);
void require_different_drives(char source, char destination);

}  // namespace qta::archive
