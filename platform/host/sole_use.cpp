#include "platform/host/sole_use.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace qta::host {
namespace {

// A child that is forked without a new program shares its parent's descriptors, and with them their
// locks: what it finds here is its parent's, and not its own to give up.
struct Use {
  SoleUse* use;
  pid_t process;
};

constexpr auto between_looks = std::chrono::milliseconds(20);

struct Uses {
  std::mutex guard;
  std::vector<Use> list;
  std::atomic<std::int64_t> next_look{0};  // in the steady clock's ticks
};

Uses& uses() {
  static Uses all;
  return all;
}

}  // namespace

void began_sole_use(SoleUse& use) {
  Uses& all = uses();
  const std::scoped_lock lock(all.guard);
  all.list.push_back({&use, ::getpid()});
}

void ended_sole_use(SoleUse& use) {
  Uses& all = uses();
  const std::scoped_lock lock(all.guard);
  std::erase_if(all.list, [&](const Use& entry) { return entry.use == &use; });
}

void give_up_sole_use() {
  Uses& all = uses();
  std::vector<Use> giving_up;
  {
    const std::scoped_lock lock(all.guard);
    if (all.list.empty()) return;
    giving_up = std::exchange(all.list, {});
  }
  const pid_t process = ::getpid();
  for (const Use& entry : giving_up)
    if (entry.process == process) entry.use->give_up();
}

void look_for_waiters() {
  Uses& all = uses();
  const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
  if (now < all.next_look.load(std::memory_order_relaxed)) return;
  all.next_look =
      now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(between_looks).count();
  std::vector<Use> looked_at;
  {
    const std::scoped_lock lock(all.guard);
    looked_at = all.list;
  }
  const pid_t process = ::getpid();
  for (const Use& entry : looked_at)
    if (entry.process == process) entry.use->give_up_if_awaited();
}

}  // namespace qta::host
