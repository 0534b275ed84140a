/*
 * Reads the time of day from the host's real-time clock and measures spans on its monotonic clock,
 * so setting the date does not disturb them. The calendar functions carry only the offsets between
 * DateTime and tm; local_time and host_time add the time zone on top of them.
 */
#include "platform/host/host_clock.h"

#include "platform/host/posix.h"
#include "platform/host/sole_use.h"

namespace qta::host {
namespace {

constexpr std::int64_t microseconds_per_second = 1'000'000;
constexpr std::int64_t nanoseconds_per_microsecond = 1'000;
constexpr std::int64_t nanoseconds_per_hundredth = 10'000'000;
constexpr int calendar_base_year = 1900;

}  // namespace

DateTime HostClock::now() {
  timespec moment{};
  ::clock_gettime(CLOCK_REALTIME, &moment);
  DateTime time = local_time(moment.tv_sec);
  // The division cuts off: 999,999,999 nanoseconds give 99, so the hundredths never reach 100.
  time.hundredths = static_cast<int>(moment.tv_nsec / nanoseconds_per_hundredth);
  return time;
}

std::int64_t HostClock::microseconds() {
  timespec moment{};
  ::clock_gettime(CLOCK_MONOTONIC, &moment);
  return moment.tv_sec * microseconds_per_second + moment.tv_nsec / nanoseconds_per_microsecond;
}

void HostClock::sleep(std::int64_t microseconds) {
  if (microseconds <= 0) return;
  give_up_sole_use();
  timespec rest{microseconds / microseconds_per_second,
                microseconds % microseconds_per_second * nanoseconds_per_microsecond};
  // When a signal cuts the sleep short, nanosleep leaves the time still to go in rest, so a
  // repeated call sleeps only for the remainder.
  uninterrupted([&] { return ::nanosleep(&rest, &rest); });
}

DateTime local_time(std::time_t seconds) {
  std::tm calendar{};
  return ::localtime_r(&seconds, &calendar) != nullptr ? from_calendar(calendar) : DateTime{};
}

std::time_t host_time(const DateTime& time) {
  std::tm calendar = to_calendar(time);
  return std::mktime(&calendar);
}

DateTime from_calendar(const std::tm& calendar) {
  return {.year = calendar.tm_year + calendar_base_year,
          .month = calendar.tm_mon + 1,
          .day = calendar.tm_mday,
          .hour = calendar.tm_hour,
          .minute = calendar.tm_min,
          .second = calendar.tm_sec};
}

std::tm to_calendar(const DateTime& time) {
  // With -1 mktime works out itself whether summer time applies; 0 would put summer dates an hour
  // off.
  constexpr int summer_time_unknown = -1;
  return {.tm_sec = time.second,
          .tm_min = time.minute,
          .tm_hour = time.hour,
          .tm_mday = time.day,
          .tm_mon = time.month - 1,
          .tm_year = time.year - calendar_base_year,
          .tm_isdst = summer_time_unknown};
}

}  // namespace qta::host
