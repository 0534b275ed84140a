#pragma once

#include "tests/harness/test_station.h"
#include "tests/random_keys/typist.h"

namespace qta::test {

// The sample installation with stand-ins for the program files, where an InstalledHome has links: whatever
// is written to it stays inside it.
class FencedHome : public Home {
 public:
  FencedHome();

  std::vector<std::string> overwritten_programs() const;
};

// A station of a FencedHome with the typist at its console. It runs the suite's own programs, all in this
// process, and nothing else: no key can reach a shell.
class FencedStation final : public TestStation, private Programs {
 public:
  FencedStation(const Home& home, Typist& typist) : TestStation(home), typist_(typist) {}

  Console& console() override { return typist_; }
  Programs& programs() override { return *this; }

  // Called with a program's file name when it has ended.
  std::function<void(const std::string&)> after_program = [](const std::string&) {};

 private:
  DosResult<int> exec(std::string_view program, std::string_view tail, const Environment* own) override;
  std::optional<std::string> search(std::string_view name) override {
    return TestStation::programs().search(name);
  }
  std::vector<std::string> path_directories() override { return {}; }
  std::string shell() override { return "COMMAND.COM"; }

  Typist& typist_;
};

}  // namespace qta::test
