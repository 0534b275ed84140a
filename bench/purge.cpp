// Purging half of the orders and optimising the files, for some number of orders and for ten times as many.
// The two sizes take turns, and each figure is the median of its rounds.

#include "apps/po/purge.h"

#include <fstream>
#include <utility>

#include "apps/po/optimisation.h"
#include "driver/installed_driver.h"
#include "measuring.h"
#include "platform/host_station.h"
#include "platform/memory_console.h"
#include "records/po_options.h"
#include "server/resident_server.h"

namespace {

using namespace bench;
using namespace qta;

constexpr int small_count = 3'000;
constexpr int large_count = 10 * small_count;
constexpr int lines_per_order = 3;
constexpr int rounds = 5;

const PoFileNames names{"", "01"};

void open(Runtime& rt, const std::vector<FileEntry>& files) {
  if (const auto failure = rt_openfiles(rt, files)) throw std::runtime_error(failure->text());
}

// The older orders are closed, as in a real file, and so is every tenth of the others.
bool is_closed(int number, int count) { return number < count / 2 || number % 10 == 0; }

void write_orders(Runtime& rt, int count) {
  const po::OrderFiles files(rt, names, open_mode::exclusive);
  const Table<PoOptionsRecord> options(rt, "POCOMP.D01", "options");
  for (Status status :
       {options.create(), files.headers.create(), files.lines.create(), files.serials.create()}) {
    options.check(status, "create the files beside");
  }
  open(rt, {files.headers, files.lines});
  for (int number = 0; number < count; ++number) {
    PoHeaderRecord order{Text<6>(zero_padded(number, 6))};
    order.status = is_closed(number, count) ? po_status::closed : 'O';
    order.vendor_id = zero_padded(number * 7 % 200, 6);
    files.headers.add(order);
    for (int place = 0; place < lines_per_order; ++place) {
      PoLineRecord line{'I', order.po_number};
      line.item_number = zero_padded((number * 31 + place * 97) % 1000, 8);
      files.lines.add(line);
    }
  }
  rt_closeall(rt);
}

double seconds_to_purge(Runtime& rt, int count) {
  write_orders(rt, count);
  const po::OrderFiles files(rt, names);
  const double seconds = seconds_for([&] {
    open(rt, {files.headers, files.lines});
    if (purge_orders(files, [](const PoHeaderRecord&) { return po::Verdict::purge; }))
      po::optimise(rt, names);
  });

  open(rt, {files.headers});
  expect(std::cmp_equal(files.headers.active_records(), count / 2 * 9 / 10), "the wrong orders are left");
  rt_closeall(rt);
  return seconds;
}

void compare_sizes(const std::string& directory) {
  std::ofstream(directory + "/station.conf") << "drive C = .\n";
  const std::unique_ptr<Station> station =
      open_host_station({directory + "/station.conf", directory}, std::make_unique<MemoryConsole>());
  const ResidentServer server(*station);
  const InstalledDriver driver(*station);
  Runtime rt(*station);
  std::vector<double> small;
  std::vector<double> large;
  for (int round = 0; round < rounds; ++round) {
    small.push_back(seconds_to_purge(rt, small_count));
    large.push_back(seconds_to_purge(rt, large_count));
  }
  std::printf(
      "purge and optimise: %d orders %.3f s, %d orders %.3f s: %.1f times as long (target: at most 13)\n",
      small_count, median(small), large_count, median(large), median(large) / median(small));
}

}  // namespace

int main() { return run(compare_sizes); }
