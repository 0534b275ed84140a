/*
 * Keeps a station's variables as whole "NAME=value" strings, a form that can be handed to a child
 * process as it stands.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qta {

// The station's environment variables, in order, as "NAME=value" entries.
class Environment {
 public:
  Environment() = default;
  // Takes the entries as they come, without checking their form or dropping duplicates.
  explicit Environment(std::vector<std::string> entries) : entries_(std::move(entries)) {}

  const std::vector<std::string>& entries() const { return entries_; }
  std::optional<std::string> get(std::string_view name) const;
  void set(std::string_view name, std::string_view value);
  void unset(std::string_view name);

 private:
  std::vector<std::string> entries_;
};

}  // namespace qta
