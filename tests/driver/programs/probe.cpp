// A loadable program that obeys the words of its command tail, and notes in TRACE.TXT that it ran and what
// the services answered.

#include <stdexcept>

#include "driver/services.h"
#include "platform/program_entry.h"

namespace qta {
namespace {

void note(Station& station, const std::string& line) {
  const auto before = read_file(station.files(), "TRACE.TXT");
  static_cast<void>(write_file(station.files(), "TRACE.TXT", (before ? *before : "") + line + '\n'));
}

// In an argument '+' stands for a blank and ',' for ';', which a command tail cannot carry.
std::string spelled_out(std::string text) {
  for (char& character : text) character = character == '+' ? ' ' : character == ',' ? ';' : character;
  return text;
}

std::string read_value(DriverServices& driver, int length) {
  std::string value(length, '.');
  const int result = driver.dsv_getvalue(value);
  return std::to_string(result) + ' ' + value;
}

std::string obey(DriverServices& driver, const std::string& order, const std::string& argument) {
  if (order == "next") return std::to_string(driver.dsv_setnext(argument));
  if (order == "put") return std::to_string(driver.dsv_putvalue(argument));
  if (order == "get") return read_value(driver, leading_number(argument));
  if (order == "open") return std::to_string(driver.dsv_markup(MarkupOperation::open_window, argument));
  if (order == "run") return std::to_string(driver.dsv_runutil(Utility::restore, argument));
  if (order == "fail") throw std::runtime_error("untrapped");
  return "";
}

}  // namespace
}  // namespace qta

int qta_program_entry(qta::Station& station, const qta::ProgramStart& start) {
  using namespace qta;
  note(station, slice(start.path, start.path.rfind('\\') + 1) + '[' + std::string(start.tail) + ']');
  for (std::string rest = trimmed(start.tail); !rest.empty();) {
    const std::string word = rest.substr(0, rest.find(' '));
    rest = trimmed(rest.substr(word.size()));
    const std::size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    note(station,
         obey(*station.vectors.driver, word.substr(0, equals), spelled_out(word.substr(equals + 1))));
  }
  return 1;
}
