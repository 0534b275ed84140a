#pragma once

#include <functional>
#include <optional>
#include <string>

#include "apps/utility/fixes/workbench.h"

namespace qta::fixes {

// The master record that the user has chosen.
struct Subject {
  std::string id;  // with the prefix
  RecordPosition position = 0;
  std::string bytes;
};

// What the five deletions ask, and do with the answer.
struct Deletion {
  KeyedFile master;
  std::string prefix;  // of the master's key, from earlier prompts
  int id_length = 6;
  std::string suffix;
  int list_key = 1;
  int name_offset = 6;
  int name_length = 25;

  const char* prompt;
  const char* list;
  const char* not_found;
  const char* confirmation;

  // Why the record must stay, if it must.
  std::function<std::optional<std::string>(const Subject&)> refusal;
  std::function<void(const Subject&)> remove;
};

// False when the user goes back from the prompt; true when the fix has ended, with a deletion or a refusal.
bool run_deletion(Workbench& bench, const Deletion& deletion);

}  // namespace qta::fixes
