#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/keyed_file.h"

namespace qta {

// A lookup list that shows several columns of each record.
struct LookupListSpec {
  struct Column {
    int start = 0;  // in the record, from 1
    int length = 0;
  };

  std::vector<Column> columns;  // up to six; one with a zero ends them
  int key_number = 1;
  int top_row = 1;      // of the border, 1 to 18
  int left_column = 1;  // 1 to 78
  int lines = 12;       // of a page, 1 to 15
};

enum class LookupSpecCheck {
  fits = 0,
  no_column = -1,
  bad_lines = -2,
  bad_top_row = -3,
  bad_left_column = -4,
  too_wide = -5
};

struct LookupOutcome {
  std::optional<KeyEntry> chosen;
  // A list that does not fit is shown all the same, as far as the screen allows.
  LookupSpecCheck result = LookupSpecCheck::fits;
};

struct LookupRange {
  std::string start_key;  // the first page begins here
  std::string low_key;
  std::string high_key;
};

// Lets the user page through the open file and choose a record. An empty range gets a message.
LookupOutcome EXLOOKUP(Runtime& rt, const KeyedFile& file, const LookupListSpec& spec,
                       const LookupRange& range, const std::string& title);

}  // namespace qta
