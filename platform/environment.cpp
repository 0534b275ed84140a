/*
 * Works on the list of "NAME=value" entries by scanning it from the front. Names are compared byte
 * for byte, so case counts.
 */
#include "platform/environment.h"

namespace qta {
namespace {

// The '=' must follow at once, so PATH does not match "PATHS=x".
bool defines(std::string_view entry, std::string_view name) {
  return entry.starts_with(name) && entry.substr(name.size()).starts_with('=');
}

}  // namespace

std::optional<std::string> Environment::get(std::string_view name) const {
  for (const std::string& entry : entries_)
    if (defines(entry, name)) return entry.substr(name.size() + 1);
  return std::nullopt;
}

// A known name keeps its place in the list; a new one goes to the end.
void Environment::set(std::string_view name, std::string_view value) {
  std::string definition = std::string(name) + '=' + std::string(value);
  for (std::string& entry : entries_) {
    if (!defines(entry, name)) continue;
    entry = std::move(definition);
    return;
  }
  entries_.push_back(std::move(definition));
}

void Environment::unset(std::string_view name) {
  std::erase_if(entries_, [name](const std::string& entry) { return defines(entry, name); });
}

}  // namespace qta
