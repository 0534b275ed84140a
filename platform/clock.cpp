/*
 * Doubles each pause up to a ceiling and charges it to a limit, all in microseconds: 20, 40, 80
 * and on to 2560, then 5000 each time.
 */
#include "platform/clock.h"

#include <algorithm>

namespace qta {
namespace {

constexpr std::int64_t first_pause = 20;
constexpr std::int64_t longest_pause = 5'000;

}  // namespace

Backoff::Backoff(Clock& clock, int limit_milliseconds)
    : clock_(clock), remaining_(std::int64_t{limit_milliseconds} * 1000), next_pause_(first_pause) {}

bool Backoff::pause() {
  if (remaining_ <= 0) return false;
  clock_.sleep(next_pause_);
  remaining_ -= next_pause_;
  next_pause_ = std::min(next_pause_ * 2, longest_pause);
  return true;
}

}  // namespace qta
