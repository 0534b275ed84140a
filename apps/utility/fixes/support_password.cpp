#include "apps/utility/fixes/support_password.h"

#include "apps/common/password.h"
#include "records/configuration.h"
#include "support/fingerprint.h"

namespace qta::fixes {
namespace {

constexpr int count_limit = 10'000;

struct UseCounterFile {
  Single use_count;
};

std::string read_key(Runtime& rt) {
  const DosResult<std::string> content = read_file(rt.files(), support_key_file_name);
  return content ? trimmed(content->substr(0, content->find_first_of("\r\n"))) : "";
}

// The count before this use. It is raised before the password is asked, so that no password serves twice.
int count_use(Runtime& rt, const std::string& counter_file) {
  UseCounterFile stored;
  if (rt.files().exists(counter_file)) {
    stored =
        record_from<UseCounterFile>(require(read_file(rt.files(), counter_file), "read " + counter_file));
  }
  const float uses = stored.use_count;
  const int count = uses >= 0 && uses < count_limit ? static_cast<int>(uses) : 0;
  stored.use_count = static_cast<float>(count + 1);
  require(write_file(rt.files(), counter_file, bytes_of(stored)), "write " + counter_file);
  return count;
}

}  // namespace

std::string support_password(std::string_view key, std::string_view counter_file, int count) {
  const std::uint64_t hash =
      fingerprint_of(std::to_string(count) + " " + std::string(counter_file) + " " + std::string(key));
  const auto value = static_cast<std::uint16_t>(hash >> 32);
  return zero_padded(value & 0xFF, 3) + zero_padded(value >> 8, 3);
}

bool passes_guard(Runtime& rt, const std::string& counter_file) {
  const std::string key = read_key(rt);
  if (key.empty()) {
    rt_message(rt, "This fix needs the installation's support key, and the file " + support_key_file_name +
                       " in the program directory is missing or empty.");
    return false;
  }
  const int count = count_use(rt, counter_file);
  rt_show(rt, "[M0601KL]You have been in this program " + std::to_string(count) + " times..<>");
  const PasswordPrompt prompt{.field = "[M0701KL]Enter Quernvale Password..:<M002806002>",
                              .wrong = "Invalid Password  ",
                              .refused = "ACCESS DENIED ",
                              .length = 6};
  const Password result = ask_password(rt, prompt, support_password(key, counter_file, count));
  rt_show(rt, "[M0601K]<>");
  return result == Password::accepted;
}

}  // namespace qta::fixes
