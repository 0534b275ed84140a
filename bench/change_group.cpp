// Whether the cost of a group of changes grows only with its size: groups of 50, 200 and 800 items, each
// item posted as the G/L import posts a line, through the station's files and the journal. An item is a
// change of its own within the group's change: the ledger line with its account and the control record,
// the line's mark in a plain file beside the ledger, and the item's record of progress. The group's commit
// syncs once. The sizes take turns, round by round, each posting 800 items a round in as many groups as it
// takes, and each ratio is taken within one round.
//
// The group's one sync makes an item of a large group cheaper, so besides the cost of an item of 800
// against one of 50, the cost that each item adds to a group is compared: that of the items from 200 to
// 800 against that of the items from 50 to 200, where the fixed cost of the group falls out.

#include <array>
#include <fstream>

#include "apps/common/company_file.h"
#include "apps/common/posting_progress.h"
#include "measuring.h"
#include "open_ledger.h"
#include "records/transfer_files.h"
#include "runtime/plain_table.h"

namespace {

using namespace bench;
using namespace qta;

constexpr std::array group_sizes = {50, 200, 800};
constexpr int rounds = 15;
// Each size posts as many items a round, in as many groups as it takes.
constexpr int items_a_round = 800;
constexpr int items = (rounds * group_sizes.size() + 1) * items_a_round;
constexpr std::array accounts = {10100, 10200, 11000, 21000, 23000, 40020, 41000, 65020};
const std::string marks_name = "GROUPS.D01";

class Groups {
 public:
  explicit Groups(const std::string& home)
      : ledger_(home, {accounts.begin(), accounts.end()},
                [&] {
                  std::ofstream file(home + "/C/QTA/01GLDATA/" + marks_name, std::ios::binary);
                  const GlTransferRecord line{};
                  for (int number = 0; number < items; ++number) file << bytes_of(line);
                }),
        rt_(ledger_.runtime()),
        marks_(rt_, rt_.common.company_rec.path(Module::gl) + marks_name, "file of marks",
               open_mode::plain_exclusive),
        progress_(rt_, marks_.name) {
    const gl::Ledger& ledger = ledger_.ledger();
    std::vector<FileEntry> files = ledger.all();
    files.insert(files.end(), {ledger.options_file(), company_table(rt_), marks_});
    gl::OPENFILESET(rt_, files);
  }

  // One group of that many items, in one change.
  double seconds_for_group(int size) {
    return seconds_for([&] {
      FileChange group(rt_);
      for (int item = 0; item < size; ++item) post_item(next_++);
      group.commit();
    });
  }

 private:
  void post_item(int number) {
    const auto item = progress_.item(number + 1, std::to_string(number));
    FileChange change(rt_);
    ledger_.post_line(number);
    GlTransferRecord mark{};
    mark.line_posted = 'Y';
    marks_.rt_writenum(number + 1, mark);
    item.finish(amount_of(number));
    change.commit();
  }

  OpenLedger ledger_;
  Runtime& rt_;
  PlainFile marks_;
  PostingProgress progress_;
  int next_ = 0;
};

}  // namespace

int main() {
  return run([](const std::string& directory) {
    Groups groups(directory + "/home");
    static_cast<void>(groups.seconds_for_group(group_sizes.back()));  // the files opened and read in
    std::array<std::vector<double>, group_sizes.size()> per_item;     // microseconds, round by round
    std::vector<double> large_against_small;
    std::vector<double> added_against_added;
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t size = 0; size < group_sizes.size(); ++size) {
        double seconds = 0;
        for (int group = 0; group < items_a_round / group_sizes[size]; ++group) {
          seconds += groups.seconds_for_group(group_sizes[size]);
        }
        per_item[size].push_back(seconds * 1e6 / items_a_round);
      }
      large_against_small.push_back(per_item[2].back() / per_item[0].back());
      // The seconds of one group of each size, and from them what an item adds between two sizes.
      const auto group_of = [&](std::size_t size) { return per_item[size].back() * group_sizes[size]; };
      const auto added = [&](std::size_t from, std::size_t to) {
        return (group_of(to) - group_of(from)) / (group_sizes[to] - group_sizes[from]);
      };
      added_against_added.push_back(added(1, 2) / added(0, 1));
    }
    std::printf(
        "an item of a group of 50, 200, 800 items %.1f, %.1f, %.1f us; of 800 against 50: %s times as "
        "long (target: at most 1.3)\n",
        median(per_item[0]), median(per_item[1]), median(per_item[2]),
        ratio_text(large_against_small).c_str());
    std::printf(
        "what an item adds to a group, from 200 to 800 items against from 50 to 200: %s times as much "
        "(target: at most 1.3)\n",
        ratio_text(added_against_added).c_str());
  });
}
