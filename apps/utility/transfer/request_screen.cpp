/*
 * Asks for the company and the two directories, and settles which kind of source the company comes
 * from. The form edits fixed-length fields; the checks copy them into the caller's Request,
 * trimmed where they are directories, and look for the company files there. ask_request repeats
 * editing and the Accept question until the user says yes, or presses F8 while editing.
 */
#include "apps/utility/transfer/request_screen.h"

#include "apps/common/data_directory.h"
#include "apps/common/form_editor.h"
#include "apps/common/terminal.h"
#include "apps/utility/refusal.h"
#include "records/configuration.h"
#include "records/solo_company_record.h"
#include "runtime/disks.h"
#include "runtime/messages.h"

namespace qta::transfer {
namespace {

// The numbers follow the order in which the constructor gives the form its variables; the
// destination is field 3, which check handles last.
constexpr int company_field = 1;
constexpr int source_field = 2;

const std::string invalid_company_id =
    "Invalid Company ID.  The Company ID must be two characters in length consisting of only numbers (0-9) "
    "and letters (A-Z).";

class RequestScreen {
 public:
  RequestScreen(Runtime& rt, Request& request)
      : rt_(rt),
        request_(request),
        company_id_(request.company_id),
        source_(request.source_directory),
        destination_(request.destination_directory),
        form_(rt, "{!  80}<C014002300C024030301C034030302>", {company_id_, source_, destination_}) {}

  // False at F8.
  bool edit() {
    for (;;) {
      const Input input = form_.run();
      if (input.key == key::f8) return false;
      if (input.key == key::f10) {
        // F10 can be pressed from any field, so all of them are checked again here. This also
        // matters because the source check depends on the company ID, which may have changed
        // since.
        if (!form_.all_pass([&](int field) { return check(field); })) continue;
        // Redrawn because check_directory may have rewritten the directory fields.
        form_.show();
        return true;
      } else if (input.backwards() || check(input.field)) {
        form_.move_on();
      }
    }
  }

 private:
  bool check(int field) {
    if (field == company_field) return check_company_id();
    // The order matters: check_directory fills request_.source_directory, which find_source then
    // reads.
    if (field == source_field) return check_directory(source_, request_.source_directory) && find_source();
    const std::string& directory = request_.destination_directory;
    if (!check_directory(destination_, request_.destination_directory)) return false;
    return rt_exists(rt_, directory + company_file_name) ||
           refuse(rt_, "QTA Company file not found in subdirectory " + directory);
  }

  bool check_company_id() {
    request_.company_id = company_id_;
    return is_valid_id(company_id_) || refuse(rt_, invalid_company_id);
  }

  bool check_directory(Text<data_path_length>& field, std::string& directory) {
    directory = trimmed(field);
    // Empty is accepted and means the current directory; the file checks then look for the bare
    // file name.
    if (directory.empty()) return true;
    const int state = rt_checkpath(rt_, directory);
    // The length is compared after rt_checkpath has had the path, and before the field takes it
    // back, so a path that does not fit is refused.
    if (state == path_check::invalid || directory.size() > field.size())
      return refuse(rt_, "Invalid subdirectory pathname.");
    field = directory;
    return state == path_check::present || refuse(rt_, "Path " + directory + " Not Found.");
  }

  bool find_source() {
    const std::string& directory = request_.source_directory;
    const std::string solo_file = SoloCompanyRecord::file_name(company_id_);
    // Set anew at each check, so an earlier directory's answer does not linger. A single-user file
    // decides the matter when present; otherwise both the company file and the configuration file
    // must be there.
    request_.single_user_source = rt_exists(rt_, directory + solo_file);
    return request_.single_user_source ||
           (rt_exists(rt_, directory + company_file_name) &&
            rt_exists(rt_, directory + config_type_file_name)) ||
           refuse(rt_,
                  "QTVX Single-User Company file: " + solo_file + " not found in subdirectory " + directory);
  }

  Runtime& rt_;
  Request& request_;
  Text<2> company_id_;
  Text<data_path_length> source_;
  Text<data_path_length> destination_;
  // Declared after the three fields because its constructor is given them.
  FormEditor form_;
};

}  // namespace

bool ask_request(Runtime& rt, Request& request) {
  rt_show(rt,
          "[M0101KL]Company ID..........................:[RM0001]QTA Source Program Directory........:"
          "[RM0001]QTA Destination Program Directory...:<>");
  rt_fkeys(rt, "8 F8 - DOS|0 F10 - Done");
  RequestScreen screen(rt, request);
  // Any answer but yes returns to the same form with its entries kept.
  while (screen.edit()) {
    if (rt_inputyn(rt, "[M0501KL]Accept (Y/N).:[H]<Y001601221>", true).yes()) return true;
  }
  return false;
}

}  // namespace qta::transfer
