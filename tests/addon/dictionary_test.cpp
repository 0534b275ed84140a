/*
 * Tests the dictionary's data file and its index by the exact bytes and directory listings they
 * leave behind. Each test starts from the installed files of AddonTest, usually overwrites them
 * with small hand-made ones, and then reorganises, appends, sorts or runs ddindex_main. Results
 * are mostly read back through the index with records(), so data and index must agree. A
 * Dictionary is reopened before it is used.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "addon/ddindex/ddindex.h"
#include "addon/dictionary/reorganiser.h"
#include "tests/addon/installed_addon.h"

namespace qta::addon {
namespace {

using DictionaryFiles = AddonTest;
using IndexRebuild = AddonTest;

const std::string master = master_dictionary_name;

DdRecord procedure(const std::string& name) { return {procedure_line("0001", name, "X.P01")}; }

TEST_F(DictionaryFiles, ReorganisingCarriesEveryTypeThroughAndAppliesTheLog) {
  const std::string field = padded("DNAME", 22) + padded("0002", 29) + "0201";
  // The D entry has a line end among the 16 characters behind its common part, so a line end does
  // not by itself end a record.
  const Lines kept = {padded("F0002", 57) + std::string(75, 'p'),
                      padded("R0002", 30) + "r",
                      padded("K0002", 47) + "key",
                      field + "\r\nb1234567890123",
                      padded("U", 21) + "12345 0002abcdefgh",
                      view_line("BOTH", "0003", "00010002"),
                      padded("L0003", 67) + "03xyz"};
  // The blank line in front puts the OLD record at offset 2, the position logged below. The X
  // record and the blank lines must vanish.
  std::string records = "\r\n" + procedure_line("0003", "OLD", "A") + "\r\n";
  const auto deleted = static_cast<std::uint32_t>(records.size());
  records += procedure_line("0003", "DELETED", "B") + "\r\nX0003VOID\r\n\r\n";
  std::string expected = procedure_line("0003", "NEW", "C") + "\r\n";
  for (const std::string& line : kept) {
    records += line + "\r\n";
    expected += line + "\r\n";
  }
  // The last entry has 3 of those 16 characters, and reorganising must fill the other 13 with
  // "999" and ten zeros. What stands behind the end mark is dropped.
  write("DDMASTER.DAT", records + field + "aab\r\n\x1AP0009 behind the end");
  expected += field + "aab9990000000000\r\n\x1A";

  const Lines before = names();
  {
    Dictionary dictionary(station, master);
    dictionary.reopen();
    Reorganiser reorganiser(station, dictionary, "D:\\");
    // The new text must be in the work file before ddreorg runs, since log(2, 0) refers to it by
    // its position there, 0. A log call with one position deletes that record.
    ASSERT_FALSE(
        failed(write_bytes(reorganiser.work_file(), 0, procedure_line("0003", "NEW", "C") + "\r\n")));
    reorganiser.log(2, 0);
    reorganiser.log(deleted);
    reorganiser.ddreorg();
  }
  EXPECT_EQ(read("DDMASTER.DAT"), expected);
  // A U record is found by the number at column 21, not by what follows its letter.
  EXPECT_THAT(this->records(master, "U12345"), ElementsAre(kept[4]));
  EXPECT_EQ(this->records(master, "D00002").size(), 2u);
  // One replaced procedure, the seven kept records and the filled-up field make nine.
  EXPECT_EQ(this->records(master).size(), 9u);
  EXPECT_EQ(names(), before);
  EXPECT_EQ(names("D:\\*.*"), Lines{});
}

// The new record must overwrite the run of end marks from its first one, so a file with a long
// enough run keeps its size. Without a mark, the record goes at the end of the file.
TEST_F(DictionaryFiles, AppendsAtTheFirstEndMarkOfTheLastRun) {
  const std::string first = procedure_line("0002", "FIRST", "A") + "\r\n";
  const std::string added = ddwrite(procedure("ADDED")) + end_mark;
  const std::pair<std::string, std::string> cases[] = {
      {std::string(512, end_mark), added + std::string(512 - added.size(), end_mark)},
      {first, first + added},
      {first + end_mark, first + added},
      {first + std::string(2000, end_mark), first + added + std::string(2000 - added.size(), end_mark)}};
  for (const auto& [before, after] : cases) {
    write("DDMASTER.DAT", before);
    // Two zero bytes are an index without entries. FIRST is therefore unknown to it, and records()
    // finds just the added record.
    write("DDMASTER.IDX", std::string(2, '\0'));
    Dictionary dictionary(station, master);
    dictionary.reopen();
    dictionary.ddappend({procedure("ADDED")});
    EXPECT_EQ(read("DDMASTER.DAT"), after);
    EXPECT_EQ(records(master).size(), 1u);
  }
}

TEST_F(DictionaryFiles, AnAppendThatIsLockedOutOrFailsChangesNothing) {
  const std::string before = read("DDMASTER.DAT") + read("DDMASTER.IDX");
  Dictionary dictionary(station, master);
  dictionary.reopen();
  const auto append = [&] { dictionary.ddappend({procedure("ADDED")}); };
  for (const char* name : {"ddmaster.idx", "ddmaster.dat"}) {
    const auto other = open_shared(station.files(), name, Access::read_write);
    ASSERT_FALSE(failed((*other)->lock(0, 10000)));
    EXPECT_EQ(error_of(append), (InternalError{IE_DDIO, RC_NOTFOUND}));
    EXPECT_EQ(records(master, "P").size(), 3u) << "readers are not held up";
  }
  // Makes the first write fail, then the second and so on, until an append gets through without
  // meeting the fault. The check at the top of each round shows that the failed append before it
  // left both files as they were.
  for (int write = 1;; ++write) {
    ASSERT_EQ(read("DDMASTER.DAT") + read("DDMASTER.IDX"), before) << write;
    station.faults().fail_write(write);
    const auto error = error_of(append);
    if (!station.faults().struck()) break;
    EXPECT_EQ(error, (InternalError{IE_DDIO, RC_WRITEFAIL}));
  }
  EXPECT_EQ(records(master, "P").back(), procedure("ADDED").fixed);
}

TEST_F(DictionaryFiles, TwoProcessesAppendingAtOnceLoseNothing) {
  constexpr int each = 60;
  const auto append_all = [&](const std::string& prefix) {
    // Each process has a station of its own on the same home, so the two meet in the files.
    test::TestStation own(home);
    own.use_real_clock();
    Dictionary dictionary(own, master);
    dictionary.reopen();
    // The number moves on after a success, so an append that was locked out is tried again under
    // the same name.
    for (int number = 0; number < each;) {
      // On a busy machine the wait for the lock may run out; that append has then done nothing.
      const auto error = error_of([&] { dictionary.ddappend({procedure(prefix + two_digits(number))}); });
      if (error && error->code != RC_NOTFOUND) return 1;
      if (!error) ++number;
    }
    return 0;
  };
  const pid_t child = fork();
  // _exit keeps the child from running the destructors and the rest of the tests that it inherited
  // from the parent.
  if (child == 0) _exit(append_all("A"));
  EXPECT_EQ(append_all("B"), 0);
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_EQ(status, 0);

  const Lines found = records(master, "P");
  // Three installed procedures and 60 from each process make 123. The set drops repeats, so a
  // record stored twice cannot hide a lost one.
  EXPECT_EQ(std::set<std::string>(found.begin(), found.end()).size(), 3u + 2 * each);
  const std::string index = read("DDMASTER.IDX");
  EXPECT_EQ(run(ddindex_main), 0);
  // The index kept up append by append must equal, byte for byte, one built afresh from the data.
  EXPECT_EQ(read("DDMASTER.IDX"), index);
}

TEST_F(DictionaryFiles, ALyingIndexIsAnInternalError) {
  const std::string index = read("DDMASTER.IDX");
  const auto changed = [&](std::size_t offset, char byte) {
    return std::string(index).replace(offset, 1, 1, byte);
  };
  // An index is a two-byte count and then entries of ten bytes, a six-character key and a
  // four-byte position. Offset 2 is thus the first key's letter, and offsets 8 and 11 are the
  // lowest and highest byte of its position.
  const std::pair<std::string, InternalError> cases[] = {
      {index.substr(0, index.size() - 1), {0, RC_SHORTREAD}},
      {changed(2, 'Z'), {0, RC_SHORTREAD}},
      {changed(8, '\0'), {IE_DDIO, RC_SHORTREAD}},
      {changed(11, '\x7F'), {IE_DDIO, RC_SHORTREAD}}};
  for (const auto& [bytes, error] : cases) {
    write("DDMASTER.IDX", bytes);
    EXPECT_EQ(error_of([&] { records(master); }), error);
  }
}

TEST_F(DictionaryFiles, TheSortIsStableAcrossRunsAndCleansUp) {
  std::mt19937 random(7);
  // 30 and 31 lie on either side of the run size.
  for (const int count : {0, 30, 31, 500}) {
    SortControl sort(
        {.record_size = 5, .key_position = 4, .key_length = 1, .run_size = 30},
        [&] { return WorkFile::numbered(station.files(), "D:\\S0000"); }, 0);
    Lines given;
    for (int place = 0; place < count; ++place) {
      // The leading numbers count down while the key, the fifth character, has four possible
      // values. Records with equal keys must keep their falling numbers, which a sort by the whole
      // record would turn round.
      given.push_back(zero_padded(count - place, 4) + "\x01Z\x80\xFF"[random() % 4]);
      sort.sortput(given.back());
    }
    // std::string compares characters as unsigned, so \x80 and \xFF come after 'Z'; the sort must
    // do the same.
    std::stable_sort(given.begin(), given.end(), [](auto& a, auto& b) { return a.substr(4) < b.substr(4); });
    std::string expected;
    for (const std::string& record : given) expected += record;
    EXPECT_EQ(*read_whole(std::move(sort).sortend().file()), expected);
    EXPECT_EQ(names("D:\\*.*"), Lines{});
  }
}

TEST_F(IndexRebuild, IndexesVoidProceduresTooAndFollowsItsOptions) {
  home.write("D/OTHER.TXT", "P0002B\r\nX0001VOID\r\nP0001A\r\n");
  // Leftover work files under the sort's own names must not get in the way, and the listing below
  // shows them gone.
  for (const char number : std::string("123456789")) home.write(std::string("D/S0000.") + number, "stale");
  // The later of two dictionary options wins; '-' and '/' as well as small and capital letters are
  // accepted.
  EXPECT_EQ(run(ddindex_main, {"/Dignored", "-dD:\\other.txt", "/wD:\\"}), 0);
  using namespace std::string_literals;
  // Three entries in key order: the void record at 8 is indexed as P00001, the procedure at 19 (8
  // + 11) has the same key, and P00002 is at 0.
  EXPECT_EQ(home.read("D/OTHER.IDX"), "\3\0P00001\x08\0\0\0P00001\x13\0\0\0P00002\0\0\0\0"s);
  EXPECT_THAT(names("D:\\*.*"), ElementsAre("OTHER.IDX", "OTHER.TXT"));

  write("DDMASTER.DAT", "\x1A");
  EXPECT_EQ(run(ddindex_main), 0);
  EXPECT_EQ(read("DDMASTER.IDX"), "\0\0"s);
}

TEST_F(IndexRebuild, ReportsWhatItCannotIndexAndKeepsTheOldIndex) {
  std::string too_many;
  // One record more than an index may hold.
  for (std::size_t count = 0; count <= most_index_entries; ++count) too_many += "P0001\r\n";
  // In order: an unknown type, a record without a line end, a view that announces two files but is
  // cut at 48 characters, after the first, and too many records.
  const std::pair<std::string, const char*> cases[] = {
      {"P0001A\r\nQ\r\n", "\nInternal error: 8, code: 81\n"},
      {"R0001 cut off", "\nInternal error: 7, code: -2\n"},
      {view_line("LIAR", "0001", "00010002").substr(0, 48) + "\r\n", "\nInternal error: 7, code: -2\n"},
      {too_many, "\nInternal error: 100, code: -10\n"}};
  const std::string index = read("DDMASTER.IDX");
  const Lines before = names();
  for (const auto& [records, message] : cases) {
    write("DDMASTER.DAT", records);
    EXPECT_EQ(run(ddindex_main), 1);
    EXPECT_THAT(station.output(), testing::EndsWith(message));
    EXPECT_EQ(read("DDMASTER.IDX"), index);
    EXPECT_EQ(names(), before);
  }
  EXPECT_EQ(run(ddindex_main, {"/Dnone.dat"}), 1);
  EXPECT_THAT(station.output(), HasSubstr("Can't open dictionary file: none.dat\n"));

  // The index takes the dictionary's name with the ending IDX, so here it would replace its own
  // input; the run must refuse and leave the file alone.
  write("SELF.IDX", "P0001A\r\n");
  EXPECT_EQ(run(ddindex_main, {"/Dself.idx"}), 1);
  EXPECT_EQ(read("SELF.IDX"), "P0001A\r\n");
}

}  // namespace
}  // namespace qta::addon
