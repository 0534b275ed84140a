// Real stations on one installation, each of which is killed or hung up in the middle of its work, again and
// again. They may refuse each other, but none may hang, and what a screen confirmed must be in the files.
// On a shared drive of several machines, neighbours in the lists below work on different machines.

#include <gmock/gmock.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <random>

#include "tests/suite/books.h"
#include "tests/whole/desk_session.h"

namespace qta::test {
namespace {

using testing::IsEmpty;
using testing::IsSupersetOf;

using Confirmed = std::vector<std::string>;

// Somebody who starts the suite over and over, until enough of their sessions have got to their work.
class Worker {
 public:
  Worker(const Home& home, int machine, char initial, std::vector<int> signals)
      : home_(home), machine_(machine), initial_(initial), signals_(std::move(signals)), random_(initial) {}

  // The references of the lines that the screen confirmed.
  Confirmed enter_lines(const std::string& company_id) {
    return repeat([&](DeskSession& desk) {
      if (!try_to(desk, {{"", "Date....:"},
                         {"061594{Enter}" + company_id + "{Enter}", "QTA Main Menu"},
                         {"GPE", "PRINT A CONTROL REPORT"},
                         {"N{Enter*4}3", "LINE.REFERENCE"}})) {
        return false;
      }
      const int count = 1 + pick(4);
      for (int line = 1; line <= count; ++line) {
        const std::string reference = new_name();
        if (!try_to(desk, {{line_keys(reference), ' ' + std::to_string(line + 1) + ' ' + reference}})) break;
        confirmed_.push_back(reference);
      }
      desk.type(line_keys(new_name()) + line_keys(new_name()) + line_keys(new_name()));
      return true;
    });
  }

  // The IDs of the companies that the screen confirmed.
  Confirmed add_companies() {
    return repeat([&](DeskSession& desk) {
      const std::string id = new_name();
      if (!try_to(desk, {{"", "Date....:"}, {"{Enter}" + company_keys(id), "QTA Main Menu"}})) return false;
      confirmed_.push_back(id);
      desk.type("{Esc}" + company_keys(new_name()));
      return true;
    });
  }

 private:
  static constexpr int sessions_with_work = 4;

  Confirmed repeat(const std::function<bool(DeskSession&)>& work) {
    for (int done = 0; done < sessions_with_work && !testing::Test::HasFailure();) {
      DeskSession desk(home_, "./TSL.EXE", machine_);
      if (work(desk)) ++done;
      usleep(pick(10'000));
      desk.signal(signals_[pick(signals_.size())]);
    }
    return confirmed_;
  }

  // False when a message refuses the way. Only another station is a good reason for that.
  static bool try_to(DeskSession& desk, std::initializer_list<Exchange> exchanges) {
    for (const auto& [keys, answer] : exchanges) {
      desk.type(keys);
      std::string screen;
      const auto answered = [&, &wanted = answer] {
        screen = desk.screen();
        return contains(screen, wanted) || contains(screen, "TO CONTINUE");
      };
      if (!desk.wait_until(answer, answered)) return false;
      if (contains(screen, answer)) continue;
      EXPECT_THAT(screen, testing::ContainsRegex("[Aa]nother (user|program|station)"));
      return false;
    }
    return true;
  }

  static std::string line_keys(const std::string& reference) {
    return "{F9}" + reference + "{Enter*3}62000{Enter}{F9}12.34{Enter*2}";
  }
  static std::string company_keys(const std::string& id) { return id + "{Enter*2}Venture{F10}{Enter}"; }

  std::string new_name() { return {initial_, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[names_++ % 36]}; }
  int pick(std::size_t bound) { return static_cast<int>(random_() % bound); }

  const Home& home_;
  int machine_;
  char initial_;
  std::vector<int> signals_;
  std::mt19937 random_;
  int names_ = 0;
  Confirmed confirmed_;
};

Confirmed references(const Books& books) {
  Confirmed found;
  for (const GlTransactionRecord& line : books.lines) found.emplace_back(line.reference.trimmed());
  return found;
}

Confirmed company_ids(const Home& home) {
  Confirmed found;
  for (const CompanyRecord& company : records_of<CompanyRecord>(home, company_file_name)) {
    if (company.adding_mark == ' ') found.push_back(company.company_id.str());
  }
  return found;
}

// CONFIG wants the whole suite to itself, so it starts only when every lock is free.
void expect_no_locks(const Home& home) {
  DeskSession desk(home, "./TSL.EXE R7.RTM CONFIG.RTM");
  EXPECT_TRUE(desk.converse({{"", "Configuration"}, {"{F10}", "exit=0"}}));
}

TEST(SeveralStationsTest, KillsAndHangUpsLoseNothingThatWasConfirmed) {
  const InstalledHome home;
  const auto ledger_work = [&](int machine, char initial, const char* company_id, std::vector<int> signals) {
    return std::async(std::launch::async,
                      [=, &home] { return Worker(home, machine, initial, signals).enter_lines(company_id); });
  };
  const auto company_work = [&](int machine, char initial) {
    return std::async(std::launch::async, [=, &home] {
      return Worker(home, machine, initial, {SIGKILL, SIGHUP}).add_companies();
    });
  };
  std::array in_01 = {ledger_work(0, 'A', "01", {SIGKILL, SIGHUP}), ledger_work(1, 'B', "01", {SIGKILL})};
  std::array in_02 = {ledger_work(1, 'C', "02", {SIGHUP, SIGTERM})};
  std::array adding = {company_work(0, 'X'), company_work(1, 'Y')};
  const auto gathered = [](auto& works) {
    Confirmed all;
    for (auto& work : works) {
      for (const std::string& name : work.get()) all.push_back(name);
    }
    return all;
  };
  const Confirmed lines_01 = gathered(in_01), lines_02 = gathered(in_02), companies = gathered(adding);

  expect_no_locks(home);
  EXPECT_THAT(faults_of_all_keyed_files(home, LastWriter::interrupted), IsEmpty());
  EXPECT_THAT(references(Books(home, "01")), IsSupersetOf(lines_01));
  EXPECT_THAT(references(Books(home, "02")), IsSupersetOf(lines_02));
  EXPECT_THAT(company_ids(home), IsSupersetOf(companies));
  EXPECT_THAT(Books(home, "02").faults(), IsEmpty()) << "a hang-up never cuts a posting in half";
}

}  // namespace
}  // namespace qta::test
