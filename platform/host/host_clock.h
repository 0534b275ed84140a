#pragma once

#include <ctime>

#include "platform/clock.h"

namespace qta::host {

class HostClock final : public Clock {
 public:
  DateTime now() override;
  std::int64_t microseconds() override;
  void sleep(std::int64_t microseconds) override;
};

DateTime local_time(std::time_t seconds);
std::time_t host_time(const DateTime& time);

// Between the two forms of a calendar date and time, with no regard to the time zone.
DateTime from_calendar(const std::tm& calendar);
std::tm to_calendar(const DateTime& time);

}  // namespace qta::host
