#pragma once

#include <array>
#include <string>

#include "apps/ar/options/verdict.h"
#include "runtime/keyed_file.h"

namespace qta::ar {

// The extended messages of the three aging periods, each five lines of 75 characters.
struct DunningMessages {
  std::array<std::string, 3> texts;
  bool exist = false;  // there is something to show before editing
};

// From the open options file. What has no record is blank.
DunningMessages DUNNINGLOAD(const KeyedFile& options_file);
// All six records or none; a failure throws FileError.
void write_dunning_messages(const KeyedFile& options_file, const DunningMessages& messages);

// Writes to no file.
Verdict DUNNINGEDIT(Runtime& rt, DunningMessages& messages, int age_period_length);

}  // namespace qta::ar
