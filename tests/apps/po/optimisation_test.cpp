/*
 * Tests the copying of the order files into compact new ones, above all when it is interrupted.
 * The fixture builds files with gaps and remembers both their records and their exact bytes, so a
 * test can ask whether the files are untouched or merely hold the same orders. sweep() repeats the
 * optimisation with a disk fault at write 1, 2, 3 and so on, and leaves the judgement to the
 * function it is given.
 */
#include <filesystem>

#include "tests/apps/po/purchasing_test.h"

namespace qta::test {
namespace {

namespace fs = std::filesystem;

const std::string question = "Do you want to optimize";

// Two open orders with a deleted one between them, so that every record but the first has to move.
class Optimisation : public PurchasingTest {
 protected:
  Optimisation() {
    with_files(home, [](Runtime& rt) {
      const po::OrderFiles files(rt, sample_orders);
      for (Status status : {files.headers.create(), files.lines.create(), files.serials.create()}) {
        EXPECT_EQ(status, ST_OK);
      }
    });
    change_orders(home, [](const po::OrderFiles& files) {
      // Adding the highest number first makes the order in the file the reverse of the key order.
      for (const std::string number : {"3", "2", "1"}) {
        add_order(files, number, 'O');
        files.serials.add({Text<19>("ITEM"), Text<25>("S" + number), Text<6>(number)});
      }
      files.headers.remove(*files.headers.find("2     "));
      files.lines.remove(*files.lines.find("2     I"));
      files.serials.remove(*files.serials.find(padded("S2", 25), 2));
    });
    // Taken after the removals, so these are the states that every later comparison refers to.
    contents = checked_contents(home);
    old_files = file_bytes();
  }

  // Each data file, then its index.
  std::vector<std::string> file_bytes() const {
    std::vector<std::string> bytes;
    for (const std::string& name : order_file_names) {
      const KeyedPair pair = read_keyed_pair(home.path(po_directory + name));
      bytes.insert(bytes.end(), {pair.data, pair.index});
    }
    return bytes;
  }

  void put_back_old_files() const {
    // Relies on file_bytes() listing each data file directly before its index; the iterator walks
    // the list in that order.
    for (auto bytes = old_files.begin(); const std::string& name : order_file_names) {
      home.write(po_directory + name, *bytes++);
      home.write(po_directory + index_name_of(name), *bytes++);
    }
  }

  std::vector<std::string> work_files() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(home.path(po_directory))) {
      // The optimisation's own files have a $ in their names, as in POHDR.$01 or POHDR.D$$.
      if (contains(entry.path().filename().string(), "$")) names.push_back(entry.path().filename());
    }
    return names;
  }

  // Orders a fault at each successive write, and hands over the screen at the first wait after it.
  void sweep(const std::function<void(DiskFaults&, int)>& order_fault,
             const std::function<void(const std::string& screen)>& look) {
    for (int nth = 1;; ++nth) {
      SCOPED_TRACE("write " + std::to_string(nth));
      // Each round must begin with the gaps in place, whatever the round before has done.
      put_back_old_files();
      TestStation failing(home);
      std::string screen;
      // The fault is ordered only when the question is showing, so write 1 is the first one after
      // the user agrees.
      start_item(failing.script(), "C").see(question).then([&] { order_fault(failing.faults(), nth); });
      failing.script()
          .type("{Enter}")
          .then([&] { screen = failing.screen(); })
          .hang_up()
          .tolerate_any_course();
      run_suite(failing);
      // A round that ends without its fault has passed the last write. More than ten rounds show
      // that the copying was really covered.
      if (!failing.faults().struck()) {
        EXPECT_GT(nth, 10);
        return;
      }
      look(screen);
      ASSERT_FALSE(HasFailure());
    }
  }

  void expect_no_mixed_pair() const {
    const std::vector<std::string> bytes = file_bytes();
    for (std::size_t data = 0; data < bytes.size(); data += 2) {
      // A pair whose index is empty is not judged here; it is left to the next start to put right.
      if (bytes[data + 1].empty()) continue;
      // A new data file with an old index, or the reverse, would have keys pointing at the wrong
      // places.
      EXPECT_EQ(bytes[data] == old_files[data], bytes[data + 1] == old_files[data + 1]);
    }
  }

  void expect_all_orders_after_the_next_start() {
    expect_no_mixed_pair();
    // Untouched files need no repair. Otherwise the next start must finish the work by itself:
    // answering N keeps a second optimisation from hiding what it left undone.
    if (file_bytes() != old_files) {
      TestStation next(home);
      finish(start_item(next.script(), "C").see(question).type("N{Enter}"));
      run_suite(next);
      EXPECT_THAT(work_files(), IsEmpty());
    }
    EXPECT_EQ(checked_contents(home), contents);
  }

  std::vector<std::vector<std::string>> contents;
  std::vector<std::string> old_files;
};

TEST_F(Optimisation, KeepsEveryRecordUnderEveryKeyInNewFiles) {
  finish(start("C").see("no closed or cancelled").type("{Enter}"));
  run();
  EXPECT_EQ(checked_contents(home), contents);
  // Files of the same bytes would pass the checks on content, so this shows that they were in fact
  // rewritten.
  for (std::size_t file = 0; file < old_files.size(); ++file) EXPECT_NE(file_bytes()[file], old_files[file]);
  EXPECT_THAT(work_files(), IsEmpty());
}

TEST_F(Optimisation, EscAsksAndAYesLeavesTheFilesAsTheyWere) {
  // The keys are typed ahead so that the running optimisation finds them. Enter alone goes on with
  // it; only the Y of the second question aborts.
  start("C").see(question).type("{Enter}").type_ahead("{Esc}").see("Abort program?").type("{Enter}");
  finish(script().type_ahead("{Esc}").see("Abort program?").type("Y{Enter}"));
  run();
  EXPECT_EQ(file_bytes(), old_files);
  EXPECT_THAT(work_files(), IsEmpty());
}

TEST_F(Optimisation, AStopAtAnyWriteLosesNoOrder) {
  sweep([](DiskFaults& faults, int nth) { faults.stop_at_write(nth); },
        [&](const std::string&) { expect_all_orders_after_the_next_start(); });
}

TEST_F(Optimisation, AFailureOfAnyWriteIsReportedAndLosesNoOrder) {
  sweep([](DiskFaults& faults, int nth) { faults.fail_write(nth); },
        [&](const std::string& screen) {
          // No message is required when the new files are in place and nothing is left over,
          // because the failed write then did no harm.
          if (file_bytes() == old_files || !work_files().empty()) {
            EXPECT_THAT(screen, testing::HasSubstr("ERROR"));
          }
          expect_all_orders_after_the_next_start();
        });
}

TEST_F(Optimisation, AFullDiskIsReportedAndLeavesTheFilesAsTheyWere) {
  sweep([](DiskFaults& faults, int nth) { faults.fill_disk_at_write(nth); },
        [&](const std::string& screen) {
          // The disk may fill while the temporary files are created or later, and each stage has
          // its own message.
          EXPECT_THAT(screen, testing::ContainsRegex("Error Creating Temporary|were not optimized"));
          EXPECT_EQ(file_bytes(), old_files);
          EXPECT_THAT(work_files(), IsEmpty());
        });
}

TEST_F(Optimisation, CopiesThatWaitAreDroppedOnceTheOrdersHaveBeenRestored) {
  // Content that is no valid copy: had any of it been put in place of the orders, the byte
  // comparison would fail.
  for (const char* name : {"POHDR.$01", "POHDR.D$$", "POHDR.K$$"}) home.write(po_directory + name, "stale");
  finish(start("C").see(question).type("N{Enter}"));
  run();
  EXPECT_EQ(file_bytes(), old_files);
  EXPECT_THAT(work_files(), IsEmpty());
}

}  // namespace
}  // namespace qta::test
