/*
 * Turns the text of a script into Key values. parse_keys() walks the text from the left and takes
 * either a name in braces, which add_named_key() looks up, or a single character. The names sit in
 * one map that is built on first use and kept for later calls.
 */
#include "tests/harness/key_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/code_page.h"

namespace qta::test {
namespace {

using KeyNames = std::map<std::string, Key>;

KeyNames make_key_names() {
  KeyNames names = {{"Enter", key::enter},
                    {"Esc", key::escape},
                    {"Tab", key::tab},
                    {"Backspace", key::backspace},
                    {"Up", key::up},
                    {"Down", key::down},
                    {"Left", key::left},
                    {"Right", key::right},
                    {"Home", key::home},
                    {"End", key::end},
                    {"PgUp", key::page_up},
                    {"PgDn", key::page_down},
                    {"Ins", key::insert},
                    {"Del", key::del},
                    {"Shift-Tab", key::shift_tab},
                    {"Ctrl-Enter", key::ctrl_enter},
                    {"Ctrl-Left", key::ctrl_left},
                    {"Ctrl-Right", key::ctrl_right},
                    {"Ctrl-Home", key::ctrl_home},
                    {"Ctrl-End", key::ctrl_end},
                    {"Ctrl-PgUp", key::ctrl_page_up},
                    {"Ctrl-PgDn", key::ctrl_page_down},
                    {"Ctrl-Backspace", key::ctrl_backspace},
                    {"Space", ' '}};
  for (int number = 1; number <= 10; ++number) {
    const std::string name = "F" + std::to_string(number);
    names[name] = key::function(number);
    names["Shift-" + name] = key::shift_function(number);
    names["Ctrl-" + name] = key::ctrl_function(number);
    names["Alt-" + name] = key::alt_function(number);
  }
  // Single characters are names too, which lets {{} and {x*5} work. The space lies before '!' and
  // has only its name.
  for (char character = '!'; character <= '~'; ++character) {
    const std::string name(1, character);
    names[name] = character;
    // A 0 from key::alt() leaves the name out of the map, so using it fails the test.
    if (key::alt(character) != 0) names["Alt-" + name] = key::alt(character);
    if (character >= '@') names["Ctrl-" + name] = key::ctrl(character);
  }
  return names;
}

void add_named_key(std::vector<Key>& keys, std::string name) {
  static const KeyNames names = make_key_names();
  int count = 1;
  // The search starts at 1, so {*} is the star itself. Down*3 splits at 4 into the name Down and
  // the count 3.
  if (const auto star = name.find('*', 1); star != name.npos) {
    count = std::atoi(name.c_str() + star + 1);
    name.erase(star);
  }
  if (const auto found = names.find(name); found != names.end()) {
    keys.insert(keys.end(), count, found->second);
  } else {
    ADD_FAILURE() << "There is no key {" << name << "}";
  }
}

}  // namespace

std::vector<Key> parse_keys(std::string_view keys) {
  std::vector<Key> parsed;
  while (!keys.empty()) {
    // A name has at least one character, so the search for its end starts at 2: {}} names the
    // closing brace. A brace that is never closed is typed as it stands.
    if (const auto close = keys[0] == '{' ? keys.find('}', 2) : keys.npos; close != keys.npos) {
      add_named_key(parsed, std::string(keys.substr(1, close - 1)));
      keys.remove_prefix(close + 1);
    } else {
      const Utf8Character character = first_utf8_character(keys);
      // The cast keeps bytes above 127 from turning negative where char is signed.
      parsed.push_back(static_cast<unsigned char>(character.byte.value_or(keys[0])));
      keys.remove_prefix(character.byte ? character.length : 1);
    }
  }
  return parsed;
}

}  // namespace qta::test
