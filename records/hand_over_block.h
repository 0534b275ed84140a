#pragma once

#include <array>

#include "records/modules.h"
#include "support/fields.h"

namespace qta {

// Holds the server's handle of a semaphore. It is empty as -1, and as the two blanks of a new block.
class SemaphoreSlot {
 public:
  static constexpr int no_handle = -1;

  int handle() const { return bytes_.blank() ? no_handle : load<std::int16_t>(bytes_, 0); }
  bool empty() const { return handle() == no_handle; }
  void set(int handle) {
    Int16 stored;
    stored = static_cast<std::int16_t>(handle);
    bytes_ = bytes_of(stored);
  }

 private:
  Text<2> bytes_;
};

// What one program leaves for the next. A new block is 128 blanks. Positions count from 1.
struct HandOverBlock {
  char entry_flag = ' ';      //   1 '1' from a module menu, '0' not, '2' point of sale
  Text<8> work_date;          //   2
  Text<2> company_id;         //  10
  Text<2> module_code;        //  12
  Text<2> menu_group;         //  14 two digits
  Text<2> menu_option;        //  16 two digits
  char module_flag = ' ';     //  18 'N' makes a program switch return to the main menu
  Text<36> title_text;        //  19
  char access_class = ' ';    //  55 'C' controller, 'O' operator
  Text<2> config_type;        //  56
  char mode_letter = ' ';     //  58 'M' multi-user, 'S' single-user
  Text<2> gl_generation;      //  59
  Text<30> data_path;         //  61
  Text<1> unused_91;          //  91
  SemaphoreSlot sem_install;  //  92
  SemaphoreSlot sem_system;   //  94
  SemaphoreSlot sem_glcons;   //  96
  Text<6> unused_98;          //  98
  std::array<SemaphoreSlot, data_module_count> sem_related;  // 104 in module order
  SemaphoreSlot sem_module;                                  // 122
  Text<2> addon_recno;                                       // 124 a 16-bit number, or blanks
  Text<2> addon_code;                                        // 126
  char addon_flag = ' ';  // 128 '1' imports are offered, '2' return to the module menu

  SemaphoreSlot& related(Module module) { return sem_related.at(module_slot(module)); }
};
static_assert(sizeof(HandOverBlock) == 128);

}  // namespace qta
