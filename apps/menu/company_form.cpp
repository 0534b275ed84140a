/*
 * Lets the user fill in a new company's record on the screen, working directly in the caller's
 * CompanyRecord. MADDCOMP draws the labels, then alternates between CompanyForm::edit() and a
 * yes/no question until the answer is yes or Escape. Within edit(), the account size and the
 * backup drive are checked as their fields are left, and the drive check also settles the disk
 * size. A cancelled form does not put the record's old values back.
 */
#include "apps/menu/company_form.h"

#include "apps/common/form_editor.h"
#include "runtime/disks.h"
#include "runtime/list_menu.h"
#include "runtime/messages.h"

namespace qta::menu {
namespace {

const std::string labels =
    "[M0501KL]GENERAL INFORMATION[RM0005]"
    "Company Name..................:[RM0005]"
    "Address Line 1................:[RM0005]"
    "Address Line 2................:[RM0005]"
    "Address Line 3................:[RM0005]"
    "G/L Account # Size.(5 or 6)...:[RM0005]"
    "Default Backup Drive..........:[RM0005]"
    "Default Backup Disk Size......:[RRM0005]"
    "Accept (Y/N).:<>";
const std::string fields =
    "{   0}<A063725003A073725004A083725004A093725004C{!   0}103701005C{!   0}113701006>";
const std::string size_field = "<C123705!";
// This and the next are places, counted from 1, in the list of texts that the constructor hands to
// form_. Reordering that list without them would check the wrong fields.
constexpr int digits_field = 5;
constexpr int drive_field = 6;

// The place in the list is what the menu returns, so choose_size must show and index the same
// list.
std::vector<std::string> disk_sizes(int type) {
  switch (type) {
    case drive_type::diskette_360: return {"360K", "320K", "180K", "160K"};
    case drive_type::diskette_1200: return {"1.2M", "360K", "320K", "180K", "160K"};
    case drive_type::diskette_1440: return {"720K", "1.44M"};
    default: return {"720K"};
  }
}

// Keeps a reference to the record, which must outlive the form.
class CompanyForm {
 public:
  CompanyForm(Runtime& rt, CompanyRecord& company)
      : rt_(rt),
        company_(company),
        checked_drive_(company.backup_drive),
        form_(rt, fields,
              {company.company_name, company.address_line1, company.address_line2, company.address_line3,
               company.account_digits, company.backup_drive}) {}

  // Returns at F10, with every field valid.
  void edit() {
    form_.go_to(1);
    for (;;) {
      rt_show(rt_, size_field, company_.backup_disk_size);
      const Input input = form_.run();
      // The checks stand before the test for F10, so F10 pressed on a size of "7" gives the
      // message and stays. A failed check skips move_on().
      if (input.field == digits_field && !check_digits()) continue;
      if (input.field == drive_field && !check_drive(input)) continue;
      if (input.key == key::f10) return rt_show(rt_, size_field, company_.backup_disk_size);
      form_.move_on();
    }
  }

 private:
  bool check_digits() {
    if (company_.account_digits == "5" || company_.account_digits == "6") return true;
    rt_message(rt_, coded(9));
    return false;
  }

  // Going forward through a diskette drive always offers its sizes, since they have no field of their own.
  bool check_drive(const Input& input) {
    // With "360K" in the record, accepting an unchanged drive opens the list again. A blank size,
    // as a fixed disk leaves it, lets the unchanged drive pass.
    const bool offers_sizes = input.accepted() && !company_.backup_disk_size.blank();
    if (company_.backup_drive == checked_drive_ && !offers_sizes) return true;

    rt_show(rt_, "[M1243H]Please Wait...Validating Drive<>");
    const int type = rt_drivetype(rt_, company_.backup_drive[0]);
    rt_show(rt_, "[M1243ZL]<>");
    if (type == drive_type::not_a_letter || type == drive_type::invalid) {
      rt_message(rt_, coded(16));
      return false;
    }
    // A refusal leaves checked_drive_ as it was, so a changed drive is tested again at the next
    // try.
    if (!(type == drive_type::fixed ? confirm_fixed_disk() : choose_size(type))) return false;
    checked_drive_ = company_.backup_drive;
    return true;
  }

  // On "no" the drive just typed stays in the field for correction, unlike Escape in choose_size.
  bool confirm_fixed_disk() {
    const Answer wanted =
        ask(rt_, "The Drive selected for use as your backup drive is a non-removable hard disk.",
            "02]Is this the Drive that you want to use ?..:<Y004601006>", true);
    if (wanted.yes()) company_.backup_disk_size = "";
    return wanted.yes();
  }

  bool choose_size(int type) {
    const std::vector<std::string> sizes = disk_sizes(type);
    MenuDefinition definition = "01Y000311242166002@@<Select Type>";
    MenuItems items;
    for (const std::string& size : sizes) {
      items.push_back(" " + size + " <007>");
      // The size in the record is right-aligned, hence the trimming. items already holds the new
      // entry, so its size is the place counted from 1.
      if (size == trimmed(company_.backup_disk_size)) definition.start_item = items.size();
    }
    const int choice = choose_from(rt_, definition, items);
    if (choice == list_result::escape) {
      company_.backup_drive = checked_drive_;
      return false;
    }
    // The choice counts from 1: choice 2 for a 360K drive is sizes[1], "320K".
    company_.backup_disk_size = right_aligned(sizes.at(choice - 1), company_.backup_disk_size.size());
    return true;
  }

  Runtime& rt_;
  CompanyRecord& company_;
  Text<1> checked_drive_;
  FormEditor form_;
};

}  // namespace

bool MADDCOMP(Runtime& rt, CompanyRecord& company) {
  rt_fkeys(rt, fkey_line);
  rt_show(rt, labels);
  CompanyForm form(rt, company);
  for (;;) {
    form.edit();
    // Any answer but yes or Escape returns to the form, at its first field.
    const Answer accept = rt_inputyn(rt, "<Y142001011>", true);
    if (accept.yes() || accept.key == key::escape) {
      rt_show(rt, "[CL]<>");
      return accept.yes();
    }
  }
}

}  // namespace qta::menu
