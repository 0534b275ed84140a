#pragma once

#include <string>

#include "records/modules.h"
#include "support/fields.h"

// The plain files in which additional modules register themselves, in the program directory. The suite only
// reads them.

namespace qta {

inline const std::string add_on_file_name = "ADDONS.DAT";                  // AddOnRecord
inline const std::string import_parameter_file_name = "IMPORT.PAR";        // ImportParamRecord
inline const std::string supplemental_company_file_name = "SUPPCOMP.DAT";  // SuppCompanyRecord

inline const std::string point_of_sale_code = "PS";

struct AddOnRecord {
  Text<2> addon_code;      //   0 its first character is the hot key
  Text<35> addon_name;     //   2
  Text<1> unused_37;       //  37
  Text<60> addon_program;  //  38 the command that the main menu starts
  Text<30> unused_98;      //  98
  char status = ' ';       // 128 'D' lists it in the main menu
  Text<9> target_flags;    // 129 'Y' for each module that it sends transfer files to
  Text<10> unused_138;     // 138

  bool delivers_to(Module module) const {
    return keeps_data(module) && target_flags[module_slot(module)] == 'Y';
  }
  // " P - Point of Sale", with the name in its full width.
  std::string menu_item() const { return std::string(" ") + addon_code[0] + " - " + addon_name.str(); }
};
static_assert(sizeof(AddOnRecord) == 148);

// How one additional module's data is imported into one module.
struct ImportParamRecord {
  Text<2> addon_code;     //  0
  Text<2> module_code;    //  2
  Text<12> loader_name;   //  4 the import program
  char addon_flag = ' ';  // 16 handed to it; the ledger imports take it as the source code
  char xfer_flag = ' ';   // 17 'Y' moves post-dated ledger lines to the next period
  Text<9> unused;         // 18
};
static_assert(sizeof(ImportParamRecord) == 27);

// An additional module that is set up for a company.
struct SuppCompanyRecord {
  Text<2> addon_code;    // 0
  Text<2> company_id;    // 2
  Text<30> addon_value;  // 4 the module's own
};
static_assert(sizeof(SuppCompanyRecord) == 34);

}  // namespace qta
