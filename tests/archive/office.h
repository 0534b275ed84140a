#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/utilities.h"
#include "tests/harness/test_station.h"

namespace qta::archive {

using testing::HasSubstr;
using testing::Not;

struct Outcome {
  int code = 0;
  std::string output;
  std::string errors;
};

// Bytes that differ from seed to seed and do not repeat from cluster to cluster.
std::string noise(std::size_t length, unsigned seed = 1);

// An installation with fixed drives C and D, a 1.44 MB drive A (a.img) and a 1.2 MB drive B (b.img).
class Office : public testing::Test {
 protected:
  // Acts for the person at a prompt; it is given what was shown since the last one.
  using Hand = std::function<void(const std::string& shown)>;

  Office();

  // Runs a utility in `station`, or in a new one, with plenty of Enter keys after `input`.
  static Outcome run_in(test::TestStation& station, ProgramBody body, std::string_view command_line,
                        std::string_view input = "", const Hand& hand = {});
  Outcome run(ProgramBody body, std::string_view command_line, std::string_view input = "",
              const Hand& hand = {});

  // A shell command in the installation's directory; all that it prints is in `output`.
  Outcome shell(const std::string& command) const;
  void format(std::string_view drive_and_size);
  // fsck.fat finds nothing to say about the image.
  void expect_sound(const std::string& image) const;
  // The root directory as mtools reads it: the names in order, with a blank after each.
  std::string names_on(const std::string& image) const;
  std::string read_from(const std::string& image, const std::string& name) const;

  // Keeps the disk of drive B under its name and puts in the named one, which is made if it is new.
  void insert(const std::string& disk);
  // Answers "Put backup disk 2" by inserting "disk2".
  Hand obedient();

  test::Home home;

 private:
  std::string inserted_;
};

}  // namespace qta::archive
