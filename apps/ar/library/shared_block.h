#pragma once

#include "apps/ar/library/menu_options.h"
#include "apps/common/program_switch.h"
#include "records/ar_options.h"
#include "runtime/runtime.h"

// This folder is the library that every program of receivables and invoicing links. Its numbered messages
// are those of ARERROR.

namespace qta::ar {

// What the parts of such a program share for the length of its run, beside the common block.
struct ArSharedBlock {
  Runtime& rt;
  bool pos_enabled = false;  // point of sale is set up for the company

  // Loaded by OPENAROPTIONS.
  ArOptionsRecord ar_options;
  Text<20> report_printers;

  // A semaphore that the sales tax summary holds until the program switch releases it.
  SemaphoreSlot kept_semaphore;

  MenuOptionTable menu_options() const { return MENUOPTIONS(pos_enabled, rt.common.hand_over.addon_flag); }
  // Whether the program serves that menu item now.
  bool runs(int group, int option) const {
    return rt.common.menu_group == group && rt.common.menu_option == option;
  }
};

inline constexpr int only_read_handle = -2;

// The kept semaphore's handle, after storing a new one if one is given.
inline int KEEPHANDLE(ArSharedBlock& shared, int handle = only_read_handle) {
  if (handle != only_read_handle) shared.kept_semaphore.set(handle);
  return shared.kept_semaphore.handle();
}

}  // namespace qta::ar
