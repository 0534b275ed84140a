/*
 * Exercises the station's own handling of FAT12 diskettes on an image made by mkfs.fat: files are
 * changed through the file system and then checked against a model, against other tools or against
 * the expected error. Damage is done by patching bytes of a.img or cutting it short. The figures
 * rest on the 720K format, which has one boot sector, two FATs of three sectors, a root directory
 * of 112 entries, and clusters of two sectors from sector 14 on.
 */
#include <map>
#include <random>

#include "office.h"
#include "platform/diskette/fat12.h"

namespace qta::archive {
namespace {

constexpr OpenMode for_update{Access::read_write, Sharing::deny_none};
constexpr DosError ok = DosError::none;

class DisketteDrive : public Office {
 protected:
  DisketteDrive() { EXPECT_EQ(shell("mkfs.fat -C -n BOOKS a.img 720").code, 0); }

  void patch(std::size_t offset, std::string_view bytes) {
    home.write("a.img", home.read("a.img").replace(offset, bytes.size(), bytes));
  }

  test::TestStation station{home};
  FileSystem& files = station.files();
};

TEST_F(DisketteDrive, ReadsAndChangesWhatOtherToolsWrote) {
  home.write("data", noise(5000));
  ASSERT_EQ(
      shell("export MTOOLS_SKIP_CHECK=1; mcopy -i a.img data ::ZED.DAT && mmd -i a.img ::SUB && "
            "mcopy -i a.img data '::A long name.text' && mcopy -i a.img data '::SUB/Another long name' && "
            "mattrib -i a.img +h +r -a ::ZED.DAT")
          .code,
      0);
  std::string names;
  const auto entries = *files.find("A:\\*.*", attribute::hidden | attribute::directory);
  for (const DirectoryEntry& entry : entries) names += entry.name + " ";
  EXPECT_EQ(names, "ZED.DAT SUB ALONGN~1.TEX ");
  EXPECT_EQ(entries[0].attributes, attribute::hidden | attribute::read_only);
  EXPECT_EQ(*read_file(files, "a:sub\\anothe~1"), noise(5000));

  // ZED.DAT is read-only, SUB still holds a file, and the name in the third call is taken. Once
  // the file has moved out, SUB can go.
  EXPECT_EQ(files.remove("A:ZED.DAT"), DosError::access_denied);
  EXPECT_EQ(files.remove_directory("A:SUB"), DosError::access_denied);
  EXPECT_EQ(files.rename("A:SUB\\ANOTHE~1", "A:ZED.DAT"), DosError::access_denied);
  EXPECT_EQ(files.rename("A:SUB\\ANOTHE~1", "A:MOVED"), ok);
  EXPECT_EQ(files.rename("A:ALONGN~1.TEX", "A:SHORT"), ok);
  EXPECT_EQ(files.remove_directory("A:SUB"), ok);
  EXPECT_EQ(names_on("a.img"), "ZED.DAT SHORT MOVED ");
  expect_sound("a.img");
}

TEST_F(DisketteDrive, AgreesWithAModelOverRandomChanges) {
  ASSERT_EQ(files.make_directory("A:SUB"), ok);
  std::map<std::string, std::string> model;
  std::mt19937 random(7);
  const auto any_name = [&] { return "SUB/F" + std::to_string(random() % 50); };
  for (unsigned step = 0; step < 400; ++step) {
    const std::string name = any_name();
    const std::size_t offset = random() % 9000;
    // This condition makes sure that the later branches work on a file that exists. The first
    // divisor that fits decides: step 10 replaces and does not get to the resize.
    if (!model.contains(name) || step % 11 == 0) {
      ASSERT_EQ(write_file(files, "A:" + name, model[name] = noise(offset, step)), ok);
    } else if (step % 5 == 0) {
      const std::string other = any_name();
      ASSERT_EQ(files.replace("A:" + name, "A:" + other), ok);
      // The right side is evaluated first, so name is out of the map before other is looked up.
      // This also works when both are the same name.
      model[other] = model.extract(name).mapped();
    } else if (step % 7 == 0) {
      ASSERT_EQ(files.remove("A:" + name), ok);
      model.erase(name);
    } else if (step % 2 == 0) {
      ASSERT_EQ((*files.open("A:" + name, for_update))->resize(offset), ok);
      model[name].resize(offset);
    } else {
      ASSERT_EQ((*files.open("A:" + name, for_update))->write_at(offset, noise(1500, step)), ok);
      // A write beyond the end must leave zeros in the gap, as the string does: 2000 bytes,
      // written to at 5000, grow to 6500 with 2000 to 4999 zero.
      model[name].resize(std::max(model[name].size(), offset + 1500));
      model[name].replace(offset, 1500, noise(1500, step));
    }
  }
  ASSERT_EQ(files.find("A:SUB\\*.*")->size(), model.size());
  for (const auto& [name, content] : model) {
    EXPECT_TRUE(*read_file(files, "A:" + name) == content) << name;
    EXPECT_TRUE(read_from("a.img", name) == content) << name;
  }
  expect_sound("a.img");
}

TEST_F(DisketteDrive, KeepsToTheLimitsOfTheDiskAndItsRoot) {
  const auto room = static_cast<std::size_t>(files.space('A')->free_bytes());
  EXPECT_EQ(write_file(files, "A:BIG", std::string(room + 1, 'x')), DosError::disk_full);
  EXPECT_EQ(write_file(files, "A:BIG", std::string(room, 'x')), ok);
  // A directory needs a cluster and none is left; the empty files created below need only an entry
  // in the root.
  EXPECT_EQ(files.make_directory("A:SUB"), DosError::disk_full);
  int count = 2;  // with the label
  while (files.create("A:F" + std::to_string(count))) ++count;
  // The label and BIG take two entries, and F2 to F111 take the other 110.
  EXPECT_EQ(count, 112);
  EXPECT_EQ(files.create("A:MORE").error(), DosError::directory_full);
  expect_sound("a.img");
}

TEST_F(DisketteDrive, HonoursSharingModesAndLocks) {
  ASSERT_EQ(write_file(files, "A:X", "0123456789"), ok);
  const FileHandle first = *files.open("A:X", for_update);
  const FileHandle second = *files.open("A:X", for_update);
  EXPECT_EQ(files.open("A:X", {Access::read, Sharing::deny_write}).error(), DosError::sharing_violation);
  EXPECT_EQ(files.remove("A:X"), DosError::sharing_violation);
  EXPECT_EQ(first->lock(2, 6), ok);
  // Bytes 2 to 7 were locked and 2 to 4 are released, which leaves 5 to 7. The write to 4 and 5
  // runs into that, the lock of 0 to 4 does not.
  EXPECT_EQ(first->unlock(2, 3), ok);
  EXPECT_EQ(second->write_at(4, "ab"), DosError::lock_violation);
  EXPECT_EQ(second->lock(0, 5), ok);
}

TEST_F(DisketteDrive, ReportsADamagedMissingOrProtectedDisk) {
  ASSERT_EQ(write_file(files, "A:X", noise(3000)), ok);
  const std::string sound = home.read("a.img");
  // X takes clusters 2, 3 and 4, and the entry for 3 is redirected. If the chain ends there, it
  // holds 2048 bytes for a file of 3000.
  const auto linked_to = [&](int cluster) {
    std::string fat = sound.substr(512, 512);
    fat12::set_entry(fat, 3, cluster);
    return fat;
  };
  // {'\0'} gives a string of one zero byte, where "\0" would give an empty one and patch nothing.
  const std::tuple<const char*, std::size_t, std::string, DosError> damages[] = {
      {"loop", 512, linked_to(2), DosError::data_error},
      {"link off the disk", 512, linked_to(0xF00), DosError::data_error},
      {"chain too short", 512, linked_to(fat12::end_of_chain), DosError::data_error},
      {"no sectors per cluster", 13, {'\0'}, DosError::general_failure},
      {"more clusters than the FAT holds", 19, "\x01\x19", DosError::general_failure},
      {"root beyond the disk", 17, "\xF0\xFF", DosError::general_failure},
  };
  for (const auto& [what, offset, bytes, error] : damages) {
    home.write("a.img", sound);
    patch(offset, bytes);
    EXPECT_EQ(read_file(files, "A:X").error(), error) << what;
  }
  // 8192 bytes are 16 sectors: the first cluster of X is still there, the second is missing.
  home.write("a.img", sound.substr(0, 8192));
  EXPECT_EQ(read_file(files, "A:X").error(), DosError::sector_not_found);
  home.write("a.img", sound);
  shell("chmod a-w a.img");
  EXPECT_TRUE(read_file(files, "A:X"));
  EXPECT_EQ(files.remove("A:X"), DosError::write_protected);
  home.remove("a.img");
  EXPECT_EQ(files.space('A').error(), DosError::not_ready);
}

TEST_F(DisketteDrive, ADirectoryInsideItselfEndsAWalk) {
  ASSERT_EQ(files.make_directory("A:OUTER"), ok);
  ASSERT_EQ(files.make_directory("A:OUTER\\INNER"), ok);
  // The first cluster number of a directory entry starts at its byte 26. With 2 there INNER leads
  // back to OUTER, the first directory made on the empty disk, and a walk that did not notice
  // would go down without end.
  patch(home.read("a.img").find("INNER") + 26, "\x02");
  const Outcome copy = run(run_move, "A:\\ D:\\ /S", "a\n");
  EXPECT_EQ(copy.code, 3);
  EXPECT_THAT(copy.output, HasSubstr("Data error reading drive A\r\n\r(R)etry, (A)bort?"));
}

}  // namespace
}  // namespace qta::archive
