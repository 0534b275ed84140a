/*
 * Checks the driver's colour services through the table in use and the bytes of the colour set
 * file, which the tests write and read in the test home. Records are 128 bytes long and lie end to
 * end, so a file is built by joining strings and a free record is 128 blanks. Changing a group has
 * a fixed order: dsv_colorpick, then a step service on a work copy, then dsv_colordone, which
 * keeps or drops that copy.
 */
#include "driver_fixture.h"
#include "records/colour_set.h"

namespace qta::test {
namespace {

class ColourServices : public DriverFixture {
 protected:
  static std::string record(std::string_view name, const ColourTable& table) {
    return std::string(bytes_of(ColourSetRecord::of(name, table)));
  }
  void write_sets(const std::string& content) { home.write("C/QTA/COLOR.RTM", content); }
  std::string sets() const { return home.read("C/QTA/COLOR.RTM"); }
  const ColourTable& table() { return driver->colour_table(); }
};

TEST_F(ColourServices, FallBackToMonochromeForAMissingOrUnreadableSet) {
  EXPECT_EQ(driver->dsv_coloruse("T1"), -4);
  // Each word spoils one place of T2: 0x19 is light blue on blue, 0x87 has the top bit set and
  // 0x107 does not fit in a byte.
  for (std::uint16_t bad_word : {0x19, 0x87, 0x107}) {
    ColourTable bad = built_in_colours;
    bad[2][3] = bad_word;
    write_sets(blanks(128) + record("T1", built_in_colours) + record("T2", bad) + "T3      cut short");
    // T3 is cut off by the end of the file, T4 is absent and the last name is empty. Loading T1
    // before each of them brings the colours back, so the monochrome table must come from the
    // failing call.
    for (const char* name : {"T2", "T3", "T4", ""}) {
      EXPECT_EQ(driver->dsv_coloruse("T1"), 0);
      EXPECT_EQ(table(), built_in_colours);
      EXPECT_EQ(driver->dsv_coloruse(name), -4) << name;
      EXPECT_EQ(table(), built_in_monochrome);
    }
  }
}

TEST_F(ColourServices, KeepSetsInTheFileAndReuseFreeRecords) {
  EXPECT_EQ(driver->dsv_colorsave(""), -1);
  EXPECT_EQ(driver->dsv_colorsave("T1"), 0);
  // Eight bytes of name are followed by words with the low byte first. The length is passed
  // because the literal contains zero bytes.
  EXPECT_EQ(sets().substr(0, 14), std::string("T1      \x02\0\x02\0\x0F\0", 14));
  EXPECT_EQ(driver->dsv_coloredit("T1"), 0);
  // Gives -2 since the file has no T2, yet the table in use turns monochrome, as the records saved
  // afterwards show.
  EXPECT_EQ(driver->dsv_colorreset("T2", ColourReset::monochrome), -2);
  EXPECT_EQ(driver->dsv_colorsave("T2"), 0);
  EXPECT_EQ(driver->dsv_colorcopy("T1", "T3"), 0);
  EXPECT_EQ(driver->dsv_colorcopy("T9", "T3"), -2);
  EXPECT_EQ(driver->dsv_colordel("T1"), 0);
  EXPECT_EQ(driver->dsv_colordel("T1"), -2);
  EXPECT_EQ(driver->dsv_colorsave("T4"), 0);
  // T1 had the first record and its copy from dsv_coloredit the second; deleting T1 blanked both.
  // T4 took the first free one, ahead of T2 and T3.
  EXPECT_EQ(sets(), record("T4", built_in_monochrome) + blanks(128) + record("T2", built_in_monochrome) +
                        record("T3", built_in_colours));
}

TEST_F(ColourServices, BringBackTheSetAsItWasBeforeEditing) {
  write_sets(record("T1", built_in_colours));
  // Nothing has been kept before dsv_coloredit, hence -3. The kept copy is a record of its own,
  // with a P in the eighth place of its name.
  EXPECT_EQ(driver->dsv_colorreset("T1", ColourReset::as_kept), -3);
  EXPECT_EQ(driver->dsv_coloredit("T1"), 0);
  EXPECT_EQ(driver->dsv_colorreset("T1", ColourReset::monochrome), 0);
  EXPECT_EQ(sets(), record("T1", built_in_monochrome) + record("T1     P", built_in_colours));
  EXPECT_EQ(driver->dsv_colorreset("T1", static_cast<ColourReset>(3)), -5);
  EXPECT_EQ(driver->dsv_colorreset("T1", ColourReset::as_kept), 0);
  EXPECT_EQ(table(), built_in_colours);
  EXPECT_EQ(sets().substr(0, 128), record("T1", built_in_colours));
}

TEST_F(ColourServices, StepAGroupToItsNextReadableColours) {
  using Step = void (DriverServices::*)(int);
  const struct {
    int group;
    Step service;
    int step;
    ColourGroup result;
  } cases[] = {
      {2, &DriverServices::dsv_colorstep, 1, {0x04, 0x01, 0x01, 0x01, 0x18, 0x04}},
      {10, &DriverServices::dsv_colorstep, 2, {0x0E, 0x0E, 0x0E, 0x0E, 0x0E, 0x0E}},
      {3, &DriverServices::dsv_colorstep1, 3, {0x14, 0x1F, 0x1F, 0x1F, 0x71, 0x14}},
      {6, &DriverServices::dsv_colorstep2, -1, {0x20, 0x2F, 0x2F, 0x20, 0x20, 0x20}},
      {1, &DriverServices::dsv_colorstep3, 1, {0x02, 0x02, 0x0F, 0x03, 0x30, 0x02}},
      {6, &DriverServices::dsv_colorstep3, 1, {0x20, 0x20, 0x20, 0x21, 0x21, 0x20}},
  };
  for (const auto& [group, service, step, result] : cases) {
    write_sets(record("T1", built_in_colours));
    // Drops the changes of the previous case from the table, as write_sets does for the file.
    driver->dsv_coloruse("T1");
    EXPECT_EQ(driver->dsv_colorpick(group), 0);
    (driver.services().*service)(step);
    EXPECT_EQ(driver->dsv_colordone(true), 0);
    ColourTable expected = built_in_colours;
    // Groups count from 1, the table from 0. All other groups must stay as they were.
    expected[group - 1] = result;
    EXPECT_EQ(table(), expected) << group;
    EXPECT_TRUE(sets() == record("T1", expected)) << group;
  }
}

TEST_F(ColourServices, ShowTheWorkCopyInSampleWindowsUntilItIsDropped) {
  const auto sample_border = [&] {
    driver->dsv_markup(MarkupOperation::open_window, "089901010510<>");
    const TextAttribute border = station.console().image()[0][0].attribute;
    driver->dsv_markup(MarkupOperation::close_window, "08");
    return border;
  };
  EXPECT_EQ(driver->dsv_colorpick(11), -1);
  driver->dsv_colorpick(3);
  driver->dsv_colorstep1(1);
  EXPECT_EQ(sample_border(), 0x1F);
  EXPECT_EQ(driver->dsv_colordone(false), 0);
  // The first call has already given up the picked group, so there is nothing left to end.
  EXPECT_EQ(driver->dsv_colordone(false), -1);
  EXPECT_EQ(sample_border(), 0x70);
  EXPECT_EQ(table(), built_in_colours);
}

TEST_F(ColourServices, GiveFormsTheStationsSetAndItsChanges) {
  write_sets(record("T1", built_in_colours));
  station.environment.set("QTXID", "T1");
  driver->dsv_form("<>", {});
  driver->dsv_colorpick(1);
  driver->dsv_colorstep2(1);
  driver->dsv_colordone(true);
  // No form is shown again after the change, so dsv_colordone itself must recolour what is on the
  // screen.
  EXPECT_EQ(station.console().image()[10][10].attribute, 0x04);
}

// With all words 0, stepping finds no readable colours; it has to stop and leave the group
// unchanged.
TEST_F(ColourServices, DoNotHangOnAGroupThatNoStepCanMend) {
  write_sets(record("T1", ColourTable{}));
  EXPECT_EQ(driver->dsv_coloredit("T1"), 0);
  driver->dsv_colorpick(1);
  driver->dsv_colorstep1(1);
  driver->dsv_colordone(true);
  EXPECT_EQ(table(), ColourTable{});
}

TEST_F(ColourServices, NeverWriteIntoARecordThatAnotherStationHasReused) {
  write_sets(record("T1", built_in_colours));
  driver->dsv_coloruse("T1");
  // T2 now lies where T1 was loaded from. Saving must notice the other name, return -2 and leave
  // the record alone.
  write_sets(record("T2", built_in_monochrome));
  driver->dsv_colorpick(2);
  EXPECT_EQ(driver->dsv_colordone(true), -2);
  EXPECT_EQ(sets(), record("T2", built_in_monochrome));
}

}  // namespace
}  // namespace qta::test
