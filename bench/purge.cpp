// Purging half of the orders and optimising the files, for some number of orders and for ten times as many;
// and the optimisation that follows the purge, of the files as the purge leaves them, against its floor:
// reading the purged order files and writing as many bytes, in blocks of a megabyte, with one sync at the
// end. The two sizes take turns, and each ratio is taken between neighbouring rounds. Beside the times, the
// system calls that the purge makes (opening the files, deleting, closing), for each order it deletes.

#include "apps/po/purge.h"

#include <fstream>
#include <utility>

#include "apps/po/optimisation.h"
#include "driver/installed_driver.h"
#include "measuring.h"
#include "platform/host_station.h"
#include "platform/memory_console.h"
#include "records/po_options.h"
#include "runtime/file_table.h"
#include "server/resident_server.h"
#include "system_calls.h"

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

// The bytes of the order files, read and written again in blocks, and synced once.
void copy_in_bulk(Runtime& rt, const po::OrderFiles& files) {
  constexpr std::size_t block_size = 1024 * 1024;
  const FileHandle copy = *rt.files().create("COPY.BIN", Creation::replace_existing);
  std::string block(block_size, '\0');
  std::uint64_t written = 0;
  for (const FileEntry& file : std::vector<FileEntry>{files.headers, files.lines, files.serials}) {
    for (const std::string& name : {file.name, index_name_of(file.name)}) {
      const FileHandle source = *rt.files().open(name, {Access::read, Sharing::deny_write});
      for (std::uint64_t offset = 0;; offset += block.size()) {
        const std::size_t count = *source->read_at(offset, block);
        if (count == 0) break;
        expect(!failed(copy->write_at(written, std::string_view(block).substr(0, count))), "no room");
        written += count;
      }
    }
  }
  expect(!failed(copy->sync()) && !failed(copy->close()) && !failed(rt.files().remove("COPY.BIN")),
         "no sync");
}

struct Seconds {
  double purge = 0;
  double optimise = 0;
  double floor = 0;
  std::optional<double> calls_per_order;  // the purge's system calls for each order it deletes
};

int purged_of(int count) { return count - count / 2 * 9 / 10; }

// The floor reads the files before the optimisation, as the optimisation does.
Seconds seconds_to_purge(Runtime& rt, int count, const SystemCalls& calls) {
  write_orders(rt, count);
  const po::OrderFiles files(rt, names);
  Seconds seconds;
  bool purged = false;
  std::optional<std::uint64_t> purge_calls;
  seconds.purge = seconds_for([&] {
    purge_calls = calls.made_by([&] {
      open(rt, {files.headers, files.lines});
      purged = purge_orders(
          files, [](const PoHeaderRecord&) { return po::Verdict::purge; }, po::orders_per_change_unreviewed);
      rt_closeall(rt);
    });
  });
  expect(purged, "nothing was purged");
  if (purge_calls) seconds.calls_per_order = static_cast<double>(*purge_calls) / purged_of(count);
  seconds.floor = seconds_for([&] { copy_in_bulk(rt, files); });
  seconds.optimise = seconds_for([&] { po::optimise(rt, names); });

  open(rt, {files.headers});
  expect(std::cmp_equal(files.headers.active_records(), count - purged_of(count)),
         "the wrong orders are left");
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
  std::string why_not;
  const SystemCalls calls = SystemCalls::open(why_not);
  std::vector<double> small_calls;
  std::vector<double> large_calls;
  std::vector<double> small;
  std::vector<double> large;
  std::vector<double> optimise;
  std::vector<double> floor;
  for (int round = 0; round < rounds; ++round) {
    const Seconds few = seconds_to_purge(rt, small_count, calls);
    small.push_back(few.purge + few.optimise);
    const Seconds many = seconds_to_purge(rt, large_count, calls);
    if (few.calls_per_order && many.calls_per_order) {
      small_calls.push_back(*few.calls_per_order);
      large_calls.push_back(*many.calls_per_order);
    }
    large.push_back(many.purge + many.optimise);
    optimise.push_back(many.optimise);
    floor.push_back(many.floor);
  }
  std::printf(
      "purge and optimise: %d orders %.3f s, %d orders %.3f s: %s times as long (target: at most 13)\n",
      small_count, median(small), large_count, median(large), ratio_text(ratios_of(large, small)).c_str());
  std::printf(
      "optimising the files of %d orders after the purge %.3f s, reading and writing the purged files' bytes "
      "in bulk %.3f s: %s times as long (target: at most 10)\n",
      large_count - purged_of(large_count), median(optimise), median(floor),
      ratio_text(ratios_of(optimise, floor)).c_str());
  if (small_calls.size() == std::size_t{rounds}) {
    std::printf(
        "system calls of the purge alone, for each order it deletes: %d orders %.1f, %d orders %.1f, "
        "the most in a round %.1f (target: at most 40)\n",
        small_count, median(small_calls), large_count, median(large_calls),
        std::max(*std::max_element(small_calls.begin(), small_calls.end()),
                 *std::max_element(large_calls.begin(), large_calls.end())));
  } else {
    std::printf("system calls of the purge: not counted, %s\n",
                why_not.empty() ? "the counter could not be read" : why_not.c_str());
  }
}

}  // namespace

int main() { return run(compare_sizes); }
