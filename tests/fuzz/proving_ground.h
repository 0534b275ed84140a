#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "tests/fuzz/targets.h"

namespace qta::test {

// The sample installation, in which one target is tried on input after input.
class ProvingGround {
 public:
  explicit ProvingGround(FuzzTarget target);

  // The target's files while they are sound.
  const std::string& seed() const { return seed_; }
  // The work may refuse the input in any of the suite's ways. Anything else that it throws passes through.
  void run(std::string_view input);

 private:
  void write_as_old(const std::string& path, std::string_view content) const;
  void put_everything_back() const;

  FuzzTarget target_;
  Home home_;
  std::map<std::string, std::string> sound_files_;
  std::set<std::string> sound_directories_;
  std::string seed_;
};

}  // namespace qta::test
