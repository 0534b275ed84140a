/*
 * Gives the tests an installation in which to run utilities and check disks from outside. run_in()
 * feeds a program its input and calls a Hand before each read, so that a test can change disks at
 * a prompt. insert() keeps one image file for each named disk and copies it to and from b.img, the
 * disk in drive B.
 */
#include "office.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>

#include "platform/dos_name.h"
#include "support/text.h"

namespace qta::archive {

std::string noise(std::size_t length, unsigned seed) {
  std::string bytes(length, '\0');
  for (char& byte : bytes) {
    // Unsigned arithmetic wraps, and the top byte is taken because the low bits of such a
    // generator repeat soon. Equal seeds give equal bytes, so a test can make the expected content
    // again.
    seed = seed * 1664525 + 1013904223;
    byte = static_cast<char>(seed >> 24);
  }
  return bytes;
}

Office::Office() {
  home.configure("diskette A 1.44 = a.img");
  home.configure("diskette B 1.2 = b.img");
}

Outcome Office::run_in(test::TestStation& station, ProgramBody body, std::string_view command_line,
                       std::string_view input, const Hand& hand) {
  station.give_input(std::string(input) + std::string(20, '\n'));
  std::size_t seen = 0;
  station.before_read([&] {
    if (hand) hand(station.output().substr(std::exchange(seen, station.output().size())));
  });
  const int code = station.run([&] { return body(station, pieces_between(" ", command_line)); });
  // The callback refers to locals of this call, while the station may live on.
  station.before_read(nullptr);
  return {code, station.output(), station.error_output()};
}

Outcome Office::run(ProgramBody body, std::string_view command_line, std::string_view input,
                    const Hand& hand) {
  test::TestStation station(home);
  return run_in(station, body, command_line, input, hand);
}

Outcome Office::shell(const std::string& command) const {
  // The parentheses send the output of a whole command list to shell.txt, which the next call
  // overwrites.
  const std::string line =
      "cd '" + home.path() + "' && PATH=$PATH:/usr/sbin:/sbin && (" + command + ") >shell.txt 2>&1";
  const int status = std::system(line.c_str());
  return {WEXITSTATUS(status), home.read("shell.txt")};
}

void Office::format(std::string_view drive_and_size) {
  home.write(drive_and_size.starts_with('A') ? "a.img" : "b.img", "");
  // A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(run(run_backup, "/F " + std::string(drive_and_size)).code, 0);
}

void Office::expect_sound(const std::string& image) const {
  const Outcome check = shell("fsck.fat -n " + image);
  EXPECT_EQ(check.code, 0) << check.output;
  EXPECT_EQ(std::count(check.output.begin(), check.output.end(), '\n'), 2) << check.output;
}

std::string Office::names_on(const std::string& image) const {
  return shell("mdir -a -b -i " + image + " :: | cut -c4- | tr '\\n' ' '").output;
}

std::string Office::read_from(const std::string& image, const std::string& name) const {
  return shell("mtype -i " + image + " ::" + name).output;
}

void Office::insert(const std::string& disk) {
  // What was written to the disk in the drive is saved before the image is replaced.
  if (!inserted_.empty()) home.write(inserted_, home.read("b.img"));
  inserted_ = disk;
  if (home.exists(disk))
    home.write("b.img", home.read(disk));
  else
    format("B: /160");
}

Office::Hand Office::obedient() {
  return [this](const std::string& shown) {
    const std::string request = "Put backup disk ";
    // The last request shown counts, since earlier ones may stand in the same text.
    if (const std::size_t at = shown.rfind(request); at != std::string::npos)
      insert("disk" + std::to_string(leading_number(shown.substr(at + request.size()))));
  };
}

}  // namespace qta::archive
