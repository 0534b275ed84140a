// Random keys into every interactive program: no crash, no hang, no system error, no missing text and no
// damaged file.
//
// QTA_SEEDS=100-199 tries those seeds in place of the first, and QTA_SEEDS=137 repeats one.

#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "addon/kvxconf/kvxconf.h"
#include "addon/port/port.h"
#include "addon/sheetimp/sheetimp.h"
#include "platform/dos_name.h"
#include "tests/harness/keyed_file_checker.h"
#include "tests/random_keys/entry_points.h"
#include "tests/random_keys/fenced_station.h"
#include "tests/suite/books.h"

namespace qta::test {
namespace {

constexpr int keys_for_a_seed = 1500;
constexpr int most_visits = 8;
constexpr int most_seconds_of_work = 120;

const std::map<std::string, ProgramBody> add_on_programs = {{"SHEETIMP.EXE", addon::sheetimp_main},
                                                            {"KVXCONF.EXE", addon::kvxconf_main},
                                                            {"PORTOUT.EXE", addon::portout_main},
                                                            {"PORTIN.EXE", addon::portin_main}};

std::pair<unsigned, unsigned> chosen_seeds() {
  unsigned first = 1, last = 0;
  if (const char* setting = std::getenv("QTA_SEEDS")) std::sscanf(setting, "%u-%u", &first, &last);
  return {first, std::max(first, last)};
}

// A program that never again waits for a key is ended by a signal. Only this process's own work counts.
void limit_processor_time(int seconds) {
  const itimerval limit{.it_value = {.tv_sec = seconds}};
  ::setitimer(ITIMER_PROF, &limit, nullptr);
}

void visit(const EntryPoint& entry, const Home& home, Typist& typist) {
  FencedStation station(home, typist);
  if (const auto add_on = add_on_programs.find(entry.program); add_on != add_on_programs.end()) {
    station.run([&] { return add_on->second(station, {}); });
    return;
  }
  station.after_program = [&](const std::string& name) {
    if (name == entry.program) typist.lose_interest();
  };
  run_suite(station, entry.through_the_menu() ? "" : entry.program);
}

// The data files that have an index beside them.
std::set<std::string> keyed_files(const Home& home) {
  std::set<std::string> found;
  for (const auto& file : std::filesystem::recursive_directory_iterator(home.path())) {
    std::string path = file.path();
    if (path.compare(path.size() - 4, 2, ".K") != 0 || path.ends_with(".KEY")) continue;
    found.insert(path.replace(path.size() - 3, 1, "D"));
  }
  return found;
}

// Tells what is wrong with the files, and reads through only those that have changed since it last looked.
class Inspector {
 public:
  explicit Inspector(const FencedHome& home) : home_(home) {
    for (const std::string& path : keyed_files(home)) seen_[path] = read_keyed_pair(path);
  }

  std::vector<std::string> faults() {
    for (const std::string& path : keyed_files(home_)) seen_.try_emplace(path);
    std::vector<std::string> found = home_.overwritten_programs();
    bool ledger_changed = false;
    for (auto& [path, seen] : seen_) {
      const KeyedPair pair = read_keyed_pair(path);
      if (pair.data == seen.data && pair.index == seen.index) continue;
      seen = pair;
      ledger_changed |= contains(path, "01GLDATA/");
      if (pair.data.empty() && pair.index.empty()) continue;
      for (const std::string& fault : keyed_file_faults(pair)) found.push_back(path + ": " + fault);
    }
    // Company 02 is not compared: a consolidation gives it amounts without lines.
    return found.empty() && ledger_changed ? Books(home_).faults() : found;
  }

 private:
  const FencedHome& home_;
  std::map<std::string, KeyedPair> seen_;
};

// Settings that send the programs down other roads.
void vary(const Home& home, Typist& typist) {
  constexpr const char* date_orders[] = {"MDY", "MDY", "DMY", "YMD"};
  home.configure(std::string("dates = ") + date_orders[typist.below(std::size(date_orders))]);
  if (typist.below(2) == 0) home.configure("diskette A 1.44 = a.img");
  change_record<GlOptionsRecord>(home, "01GLDATA\\GLCOMP.D01", "GL", [&](GlOptionsRecord& options) {
    for (char* flag :
         {&options.balance_default, &options.keep_detail, &options.closing_period, &options.last_year_kept}) {
      *flag = typist.below(2) == 0 ? 'Y' : 'N';
    }
  });
}

// Several visits to one installation, each finding what the last has left. Returns the number of keys.
int try_seed(const EntryPoint& entry, unsigned seed) {
  const FencedHome home;
  // The rows get different keys from one seed.
  Typist typist(seed * 101 + entry.words.size(), pieces_between(" ", entry.words));
  entry.prepare(home);
  vary(home, typist);
  Inspector inspector(home);
  for (int number = 0; number < most_visits && typist.keys_typed() < keys_for_a_seed; ++number) {
    const bool hangs_up = typist.below(3) == 0;
    typist.begin({.lead = entry.lead,
                  .landmark = number == 0 ? entry.landmark : "",
                  .keys = 1 + typist.below(keys_for_a_seed / 2),
                  .parting = hangs_up ? Typist::Parting::hangs_up : Typist::Parting::looks_for_the_way_out});
    visit(entry, home, typist);
    const std::vector<std::string> faults = inspector.faults();
    if (typist.complaint().empty() && faults.empty()) continue;
    ADD_FAILURE() << "Seed " << seed << ", visit " << number << ": " << testing::PrintToString(faults) << '\n'
                  << typist.complaint();
    break;
  }
  return typist.keys_typed();
}

using RandomKeys = testing::TestWithParam<std::size_t>;

TEST_P(RandomKeys, DoNoHarm) {
  const EntryPoint& entry = entry_points()[GetParam()];
  const auto [first, last] = chosen_seeds();
  for (unsigned seed = first; seed <= last; ++seed) {
    // Written beforehand, so that a crash leaves its seed behind.
    std::fprintf(stderr, "%s, seed %u: ", entry.name.c_str(), seed);
    limit_processor_time(most_seconds_of_work);
    std::fprintf(stderr, "%d keys\n", try_seed(entry, seed));
  }
  limit_processor_time(0);
}

INSTANTIATE_TEST_SUITE_P(, RandomKeys, testing::Range<std::size_t>(0, entry_points().size()),
                         [](const auto& each) { return entry_points()[each.param].name; });

}  // namespace
}  // namespace qta::test
