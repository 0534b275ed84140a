// libFuzzer's way into the target that QTA_FUZZ_TARGET names. Without one, it lists the targets.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/fuzz/proving_ground.h"

namespace {

using namespace qta::test;

// An unknown name ends the program with failure, so that a misspelt target does not pass for a
// run.
FuzzTarget chosen_target() {
  const char* const name = std::getenv("QTA_FUZZ_TARGET");
  for (const FuzzTarget& target : fuzz_targets()) {
    if (name == nullptr) std::puts(target.name.c_str());
    if (name != nullptr && target.name == name) return target;
  }
  std::exit(name == nullptr ? EXIT_SUCCESS : EXIT_FAILURE);
}

// Built at the first call and kept, because preparing the files for each input would be slow.
// LLVMFuzzerInitialize makes that first call before any input arrives.
ProvingGround& ground() {
  static ProvingGround the_ground(chosen_target());
  return the_ground;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& seed = ground().seed();
  if (const char* directory = std::getenv("QTA_FUZZ_SEEDS")) {
    std::ofstream(directory + std::string("/seed"), std::ios::binary) << seed;
  }
  return 0;
}

// libFuzzer expects 0 here; a finding shows itself as a crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ground().run({reinterpret_cast<const char*>(data), size});
  return 0;
}
