#pragma once

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "platform/memory_console.h"

namespace qta::test {

// A console at which somebody types at random: single keys, awkward values, words from the screen, and the
// words given here. The same seed gives the same keys. The line drops as soon as the screen shows a fault.
class Typist final : public MemoryConsole {
 public:
  enum class Parting { hangs_up, looks_for_the_way_out };

  struct Visit {
    std::string lead;      // the keys that lead to the program, in the notation of Script::type()
    std::string landmark;  // on the screen after them, unless empty
    int keys = 0;
    Parting parting = Parting::hangs_up;
  };

  // The words are in the notation of Script::type() too.
  Typist(unsigned seed, const std::vector<std::string>& words);

  void begin(const Visit& visit);
  // Once the lead has been typed, leaves only a few more random keys.
  void lose_interest();
  int below(std::size_t limit) { return static_cast<int>(random_() % limit); }

  int keys_typed() const { return keys_typed_; }
  // Empty, or what went wrong, with the screen and the last keys.
  const std::string& complaint() const { return complaint_; }

  Key wait_key() override;
  bool key_waiting() override;
  void discard_keys() override { impatient_ = false; }

 private:
  Key next_key();
  void think_of_keys();
  void add(std::string_view keys);
  void add_word_from(const std::string& screen);
  template <class List>
  const auto& one_of(const List& list) {
    return list[below(std::size(list))];
  }

  std::string characters() const;
  [[noreturn]] void complain(const std::string& reason);

  std::mt19937 random_;
  std::vector<std::string> words_;
  Visit visit_;
  std::deque<Key> lead_;
  std::deque<Key> planned_;
  std::deque<Key> recent_;
  int keys_to_get_out_ = 0;
  int keys_typed_ = 0;
  bool impatient_ = false;
  std::string complaint_;
};

}  // namespace qta::test
