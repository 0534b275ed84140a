/*
 * Takes and releases semaphores through the station's Gate and builds the file names they go by.
 * Exclusive and shared requests share one path, take(), and differ only in the Gate entry it
 * calls. Each change of a slot goes through set_slot, which also writes the hand-over block back
 * when the slot lies inside it.
 */
#include "apps/common/semaphores.h"

#include <functional>

#include "runtime/frame.h"
#include "server/gate.h"

namespace qta {
namespace {

Gate* SEMLOCATE(Runtime& rt) { return rt.station.vectors.gate; }

void set_slot(Runtime& rt, SemaphoreSlot& slot, int handle) {
  slot.set(handle);
  const HandOverBlock* block = &rt.common.hand_over;
  const std::less<const void*> before;
  // std::less gives a total order even for pointers into unrelated objects, which a plain < does
  // not promise.
  if (!before(&slot, block) && before(&slot, block + 1)) rt_putblock(rt);
}

Semaphore take(Runtime& rt, const std::string& name, SemaphoreSlot& slot,
               SemaphoreStatus (Gate::*entry)(std::string_view, int&)) {
  Gate* server = SEMLOCATE(rt);
  // Without a server this returns before the release, so the slot keeps what it held.
  if (!server) return Semaphore::no_server;
  SEMRELEASE(rt, slot);
  int handle = no_semaphore;
  const SemaphoreStatus status = (server->*entry)(name, handle);
  set_slot(rt, slot, handle);
  return status == SemaphoreStatus::ok ? Semaphore::taken : Semaphore::refused;
}

}  // namespace

std::string installation_semaphore(const std::string& data_path, Module module, std::string_view company_id) {
  return data_path + code_of(module) + "UTMU.S" + std::string(company_id);
}

std::string access_semaphore(const std::string& data_path, Module module) {
  return data_path + code_of(module) + "QVMU.SEM";
}

Semaphore SEMEXCLUSIVE(Runtime& rt, const std::string& name, SemaphoreSlot& slot) {
  return take(rt, name, slot, &Gate::tsv_semexcl);
}

Semaphore SEMSHARED(Runtime& rt, const std::string& name, SemaphoreSlot& slot) {
  return take(rt, name, slot, &Gate::tsv_semshared);
}

bool SEMRELEASE(Runtime& rt, SemaphoreSlot& slot) {
  Gate* server = SEMLOCATE(rt);
  const bool closed = server && !slot.empty() && server->tsv_semclose(slot.handle()) == SemaphoreStatus::ok;
  // The slot is emptied even when the server could not close the handle.
  set_slot(rt, slot, SemaphoreSlot::no_handle);
  return closed;
}

void create_semaphore_file(Runtime& rt, const std::string& name, const std::string& line) {
  if (rt.files().exists(name)) return;
  // Shared with everybody, so that a station that starts at the same moment is not refused.
  if (DosResult<FileHandle> file = rt.files().create(name, Creation::must_be_new, Sharing::deny_none)) {
    // If another station creates the file after the exists test, must_be_new makes this creation
    // fail and the write is skipped.
    static_cast<void>((*file)->write_at(0, line + "\r\n"));
  }
}

}  // namespace qta
