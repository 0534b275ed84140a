/*
 * Shows the planned transfers as one form and lets the user's edits land directly in the caller's
 * vector. review_modules draws the headings, then alternates between the Accept question and
 * editing until the answer is yes and the fields pass, or the user leaves the question. Checking a
 * wanted module's directory also prepares it on disk, so a check is more than a test.
 */
#include "apps/utility/transfer/module_screen.h"

#include "apps/common/data_directory.h"
#include "apps/common/form_editor.h"
#include "apps/utility/refusal.h"
#include "runtime/disks.h"
#include "runtime/messages.h"

namespace qta::transfer {
namespace {

constexpr int first_row = 10;
constexpr int fields_in_row = 2;

// Either may be spelt in any way that leads there.
bool same_directory(Runtime& rt, std::string first, std::string second) {
  for (std::string* path : {&first, &second}) {
    // A path that is not present cannot be the same directory, and full_path is asked only about
    // paths that passed. The "." is added because the paths end with a backslash: "C:\QTA\" is
    // looked up as "C:\QTA\.".
    if (rt_checkpath(rt, *path) != path_check::present) return false;
    *path = require(rt.files().full_path(*path + "."), "find " + *path);
  }
  return equal_ignoring_case(first, second);
}

bool check_flag(Runtime& rt, const ModuleTransfer& transfer) {
  return transfer.wanted() || transfer.transfer_flag == 'N' ||
         refuse(rt, "Invalid entry. Valid entries are 'Y' and 'N'.");
}

bool check_directory(Runtime& rt, ModuleTransfer& transfer) {
  // A module that is not wanted passes whatever its directory says, so nothing is prepared for it.
  if (!transfer.wanted()) return true;
  std::string path = transfer.destination_path.str();
  const DataDirectory state = prepare_data_directory(rt, path);
  if (state == DataDirectory::invalid) return refuse(rt, "Invalid subdirectory pathname.");
  if (state == DataDirectory::not_created) return refuse(rt, coded(47));
  transfer.destination_path = path;
  if (same_directory(rt, path, transfer.source_path)) {
    return refuse(rt, "The source and destination path cannot be the same.");
  }
  return state == DataDirectory::ready;
}

// The whole list is one form, with a flag and a directory in each row.
class ModuleList {
 public:
  ModuleList(Runtime& rt, std::vector<ModuleTransfer>& transfers)
      : rt_(rt), transfers_(transfers), form_(rt, markup() + ">", variables()) {}

  void show() {
    for (int row = first_row; const ModuleTransfer& transfer : transfers_) {
      rt_show(rt_, move_to(row++, 1) + "KL]" + transfer.name() + "<>");
    }
    form_.show();
  }

  void edit() {
    // F10 leaves without checking the current field; check_all catches that later. Going backwards
    // is allowed from a field that fails, going forwards is not.
    for (Input input = form_.run(); input.key != key::f10; input = form_.run()) {
      if (input.backwards() || check(input.field)) form_.move_on();
    }
  }

  bool check_all() {
    return form_.all_pass([&](int field) { return check(field); });
  }

 private:
  std::string markup() const {
    std::string text = "{!   0}<";
    for (std::size_t place = 0; place < transfers_.size(); ++place) {
      text += "C" + two_digits(first_row + place) + "3801303C004530304";
    }
    return text;
  }

  // The order, flag then directory, is what check relies on. The form works on the vector's own
  // elements, so the vector must not be resized while the list lives.
  FormVariables variables() const {
    FormVariables all;
    for (ModuleTransfer& transfer : transfers_)
      all.insert(all.end(), {transfer.transfer_flag, transfer.destination_path});
    return all;
  }

  bool check(int field) {
    // Fields count from 1, two to a row: field 3 gives (3 - 1) / 2 = 1, the second module, and
    // being odd is its flag; field 4 is the same module's directory.
    ModuleTransfer& transfer = transfers_.at((field - 1) / fields_in_row);
    return field % fields_in_row == 1 ? check_flag(rt_, transfer) : check_directory(rt_, transfer);
  }

  Runtime& rt_;
  std::vector<ModuleTransfer>& transfers_;
  FormEditor form_;
};

}  // namespace

bool review_modules(Runtime& rt, std::vector<ModuleTransfer>& transfers) {
  rt_show(rt, "[M0801KL]Module Name                       Transfer  QTA Data Subdirectory[M0901]" +
                  std::string(70, '\xCD') + "<>");
  ModuleList list(rt, transfers);
  // The question stands right below the list: three modules fill rows 10 to 12 and it goes to row
  // 13.
  const std::string question = move_to(first_row + transfers.size(), 1) + "KL]Accept (Y/N).:[H]<Y001601305>";
  for (;;) {
    list.show();
    const Answer accept = rt_inputyn(rt, question, true);
    if (!accept.accepted()) return false;
    if (accept.yes() && list.check_all()) return true;
    if (!transfers.empty()) list.edit();
  }
}

}  // namespace qta::transfer
