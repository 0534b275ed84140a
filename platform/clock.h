#pragma once

#include <compare>
#include <cstdint>

namespace qta {

// Local time. The year has four digits; month and day count from 1.
struct DateTime {
  int year = 1980;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;

  bool operator==(const DateTime&) const = default;
};

// The order of a date's parts, numbered as the DOS country setting is.
enum class DateOrder { month_day_year = 0, day_month_year = 1, year_month_day = 2 };

class Clock {
 public:
  virtual ~Clock() = default;

  virtual DateTime now() = 0;
  // Counts steadily from an arbitrary moment; for time-outs.
  virtual std::int64_t microseconds() = 0;
  virtual void sleep(std::int64_t microseconds) = 0;
};

// Paces the retries of something that another station holds: the pauses start short and grow.
//
//   for (Backoff backoff(clock, 3000); !try_it();)
//     if (!backoff.pause()) return gave_up;
class Backoff {
 public:
  Backoff(Clock& clock, int limit_milliseconds);

  // Sleeps a little. False, without sleeping, once the limit has been spent.
  [[nodiscard]] bool pause();

 private:
  Clock& clock_;
  std::int64_t remaining_;
  std::int64_t next_pause_;
};

}  // namespace qta
