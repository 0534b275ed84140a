// Every fuzz target on its sound input, on that cut short, and on the inputs that once made it crash or hang.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/fuzz/proving_ground.h"
#include "tests/harness/locations.h"

namespace qta::test {
namespace {

TEST(FuzzTargets, WithstandTheKeptCases) {
  for (const FuzzTarget& target : fuzz_targets()) {
    ProvingGround ground(target);
    const std::string& seed = ground.seed();
    for (std::size_t length : {seed.size(), seed.size() / 2, std::size_t{0}}) {
      EXPECT_NO_THROW(ground.run(seed.substr(0, length))) << target.name << ", " << length << " bytes";
    }
    for (const auto& file : std::filesystem::directory_iterator(source_path("tests/fuzz/cases"))) {
      if (!file.path().filename().string().starts_with(target.name + '.')) continue;
      EXPECT_NO_THROW(ground.run(read_hex_file(file.path()))) << file.path();
    }
  }
}

}  // namespace
}  // namespace qta::test
