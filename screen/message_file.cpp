#include "screen/message_file.h"

#include "support/text.h"

namespace qta {
namespace {

constexpr std::size_t longest_name = 75;

std::string without_extension(const std::string& name) {
  const std::size_t mark = name.find_last_of(".\\:");
  return mark != std::string::npos && name[mark] == '.' ? name.substr(0, mark) : name;
}

}  // namespace

std::string MessageFile::text(std::string_view name, std::string_view code) {
  const std::string stem = without_extension(trimmed(name.substr(0, longest_name)));
  if (!texts_.is_open() || stem != open_name_) {
    texts_.open(files_, stem + ".MSG", stem + ".NDX");
    open_name_ = stem;
  }
  const std::string found = texts_.find(code).value_or("");
  return found.empty() ? "Error message not found." : found;
}

}  // namespace qta
