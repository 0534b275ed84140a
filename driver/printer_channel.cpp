/*
 * Sends print data to a port or to a page on the screen, and decides what happens when the port
 * takes nothing. select picks the route, print and ready use it, and end_job closes it. Failed
 * attempts meet in should_try_again, which waits, asks the user or gives up. Once the user has
 * given up, answers_since_giving_up_ makes later calls return without touching the port, until
 * reset or select clears it.
 */
#include "driver/printer_channel.h"

#include <algorithm>
#include <utility>

#include "driver/printer_error_window.h"

namespace qta::driver {
namespace {

using Route = PrinterPort::Route;

constexpr std::int64_t microseconds_per_second = 1'000'000;
constexpr std::int64_t retry_pause_microseconds = 20'000;
constexpr int longest_timeout_seconds = 3600;

// Read as unsigned, so -1 becomes 65535 and is then cut to 3600 seconds.
std::int64_t timeout_of(const PrinterEntry& entry) {
  const int seconds = static_cast<std::uint16_t>(entry.timeout_seconds);
  return std::min(seconds, longest_timeout_seconds) * microseconds_per_second;
}

}  // namespace

int PrinterChannel::select(std::string_view device, const PrinterEntry& entry) {
  reset();
  if (device.empty()) {
    if (const int result = set_up_port(station_.ports(), entry, selected_); result != service_ok)
      return result;
  } else {
    // A named device other than CON gets the default port, and the entry then supplies only the
    // time-out.
    selected_ = {equal_ignoring_case(device, "CON") ? Route::screen : Route::port};
  }
  timeout_microseconds_ = timeout_of(entry);
  last_success_.reset();
  interrupted_ = false;
  if (selected_.route == Route::screen) return service_ok;
  page_.discard();
  // The port is asked only when no device was named.
  return !device.empty() || ready() ? service_ok : printer_result::not_ready;
}

PrintStatus PrinterChannel::print(std::string_view bytes) {
  if (interrupted_) return PrintStatus::interrupted;
  if (selected_.route == Route::screen) return print_to_screen(bytes);
  if (guarded() && answers_since_giving_up_) {
    // The first print after giving up still answers not_ready, and later ones answer dropped.
    // ready counts as an answer too, so a print that follows it is dropped at once.
    return (*answers_since_giving_up_)++ == 0 ? PrintStatus::not_ready : PrintStatus::dropped;
  }
  while (!bytes.empty()) {
    if (const std::size_t taken = write_some(bytes); taken > 0) {
      // The port may take only part of the bytes; the rest is offered again, and the time-out
      // starts afresh.
      bytes.remove_prefix(taken);
      last_success_ = station_.clock().microseconds();
    } else if (!should_try_again()) {
      return PrintStatus::not_ready;
    }
  }
  return PrintStatus::printed;
}

bool PrinterChannel::ready() {
  if (selected_.route == Route::screen) return true;
  if (guarded() && answers_since_giving_up_) {
    ++*answers_since_giving_up_;
    return true;
  }
  // A guarded port that reports no status is taken as ready, and trouble then shows in writing. An
  // unguarded one is asked just once, because should_try_again refuses it.
  const bool asked = selected_.reports_status || !guarded();
  while (asked && (port() == nullptr || !port()->ready())) {
    if (!should_try_again()) return false;
  }
  // With no last success on record, a write that fails next brings up the question without
  // waiting.
  last_success_.reset();
  return true;
}

PrintStatus PrinterChannel::end_job() {
  // Saved first, because end_screen clears the flag.
  const bool was_interrupted = interrupted_;
  if (selected_.route == Route::screen || interrupted_) end_screen(false);
  if (!close_job()) return PrintStatus::not_ready;
  if (was_interrupted) return PrintStatus::interrupted;
  return answers_since_giving_up_ ? PrintStatus::dropped : PrintStatus::printed;
}

void PrinterChannel::end_screen(bool discard_page) {
  if (!discard_page) page_.end_page();
  page_.discard();
  selected_ = {};
  interrupted_ = false;
}

void PrinterChannel::end_program() {
  page_.discard();
  interrupted_ = false;
  close_job();
}

Port* PrinterChannel::port() const {
  const PrinterPort place = guarded() ? selected_ : PrinterPort{};
  return station_.ports().find(place.kind, place.number);
}

PrintStatus PrinterChannel::print_to_screen(std::string_view bytes) {
  if (page_.print(bytes)) return PrintStatus::printed;
  end_screen(true);
  // Must follow end_screen, which clears it. The route is a port again by now, and this flag alone
  // keeps the rest of the report away from it.
  interrupted_ = true;
  return PrintStatus::interrupted;
}

std::size_t PrinterChannel::write_some(std::string_view bytes) {
  Port* const wanted = port();
  // A job still open on another port is ended before bytes go to the new one.
  if (wanted != job_port_) close_job();
  job_port_ = wanted;
  return wanted != nullptr ? wanted->write(bytes) : 0;
}

bool PrinterChannel::close_job() {
  // Forgets the port before ending the job, so that a job is not ended twice.
  Port* const open_port = std::exchange(job_port_, nullptr);
  return open_port == nullptr || open_port->end_job();
}

bool PrinterChannel::should_try_again() {
  if (!guarded()) return false;
  Clock& clock = station_.clock();
  if (last_success_ && clock.microseconds() - *last_success_ < timeout_microseconds_) {
    clock.sleep(retry_pause_microseconds);
    return true;
  }
  // Also after a yes there is no last success, so another failure asks again at once.
  last_success_.reset();
  if (ask_to_continue_printing(screen_, station_.console())) return true;
  answers_since_giving_up_ = 0;
  return false;
}

}  // namespace qta::driver
