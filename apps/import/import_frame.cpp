/*
 * Gives an import program its frame: it runs the body under the error trap, opens files or ends
 * with a message, and hands over to the next program. FileOpener::open turns a failure into words
 * through the wording it was built with and passes them to abandon_opening. add_on_name and
 * company close whatever is open once they have read their record, so they belong before the
 * opening of the import's data files.
 */
#include "apps/import/import_frame.h"

#include "apps/common/company_file.h"
#include "records/solo_company_record.h"
#include "runtime/frame.h"
#include "runtime/plain_table.h"

namespace qta::imports {
namespace {

Message usual_wording(Module module, const OpenFailure& failure) {
  if (failure.in_use()) {
    return "Your " + name_of(module) +
           " data files are opened for update by another program.  Please try again later.";
  }
  if (failure.damaged) return "The " + failure.file.description + txt_damaged;
  if (failure.status == ST_NOFILE) return "The " + failure.file.description + " cannot be found.";
  return "An error was encountered while opening the " + failure.file.description + ".";
}

std::optional<CompanyRecord> read_company(const FileOpener& opener, Runtime& rt,
                                          const std::string& description) {
  const std::string& id = rt.common.company_id;
  // Multi-user companies share a table and are found by id. A single-user company has a file named
  // after its id and a fixed key inside, so the id is passed to as_company separately.
  if (!is_single_user(rt)) {
    const Table<CompanyRecord> companies = company_table(rt, description);
    opener.open({companies});
    return companies.find(id);
  }
  const Table<SoloCompanyRecord> file(rt, SoloCompanyRecord::file_name(id), description);
  opener.open({file});
  const auto company = file.find(SoloCompanyRecord().key);
  if (!company) return std::nullopt;
  return company->as_company(id);
}

}  // namespace

void return_to_selector(Runtime& rt) { rt_chain(rt, import_program); }

int run_import(Station& station, const Step& body, const Step& EXITIMPORT) {
  return run_application(station, [&](Runtime& rt) {
    try {
      trap_errors(rt, [&] {
        keep_heading_window(rt);
        rt_sethelp(rt, "IMPHELP");
        // A refused start check skips the body, but the files are still closed and EXITIMPORT
        // still runs.
        if (rt_startcheck(rt)) body(rt);
      });
    } catch (const ItemAbandoned&) {
      // The user knows why.
    }
    // Closing stands outside the first trap, so that it also happens after an abandoned body, and
    // it comes before EXITIMPORT hands over.
    trap_errors(rt, [&] { rt_closeall(rt); });
    EXITIMPORT(rt);
  });
}

void abandon_opening(Runtime& rt, const Message& message) {
  rt_show(rt, "[M0201K]<>");
  abandon_item(rt, message);
}

FileOpener::FileOpener(Runtime& rt, Module module)
    : FileOpener(rt, [module](const OpenFailure& failure) { return usual_wording(module, failure); }) {}

void FileOpener::open(const std::vector<FileEntry>& files) const {
  if (const auto failure = rt_openfiles(rt_, files)) abandon_opening(rt_, wording_(*failure));
}

std::string FileOpener::add_on_name() const {
  // Shared, since other stations read the list whenever they show a menu.
  const PlainFile add_ons(rt_, add_on_file_name, "Additional Modules List file");
  open({add_ons});
  // The hand-over block keeps the record number as a 16-bit integer. Zero or less is not looked up
  // and ends the import just as a number without a record does.
  const int number = load<std::int16_t>(rt_.common.hand_over.addon_recno, 0);
  const auto add_on = number > 0 ? add_ons.rt_readnum<AddOnRecord>(number) : std::nullopt;
  rt_closeall(rt_);
  if (!add_on) abandon_opening(rt_, "The additional module is not in the Additional Modules List file.");
  return trimmed(add_on->addon_name);
}

const CompanyRecord& FileOpener::company(const std::string& description) const {
  CommonBlock& common = rt_.common;
  const std::optional<CompanyRecord> company = read_company(*this, rt_, description);
  rt_closeall(rt_);
  if (!company) abandon_opening(rt_, "Company File For " + common.company_id + txt_not_found);
  common.company_name = trimmed(company->company_name);
  // The reference returned is to the copy in the common block, so it stays valid after the local
  // record is gone.
  return common.company_rec = *company;
}

bool is_single_user(const Runtime& rt) {
  return rt.common.mode_letter == ' ' || rt.common.mode_letter == 'S';
}

std::optional<ImportParamRecord> parameters_of(const std::vector<ImportParamRecord>& records,
                                               std::string_view addon_code, std::string_view module_code) {
  for (const ImportParamRecord& record : records) {
    // The first record that matches both codes wins; later duplicates are not looked at.
    if (record.addon_code == addon_code && record.module_code == module_code) return record;
  }
  return std::nullopt;
}

ReportDestination ask_destination(Runtime& rt, char default_device) {
  rt_show(rt, "[M0301K]<>");
  const std::optional<ReportDestination> destination = rt_rptdest(rt, "[M0315L]", default_device);
  // Ends the body without a message, since run_import catches this and goes on to close the files.
  if (!destination) throw ItemAbandoned{};
  return *destination;
}

void show_processing(Runtime& rt, const std::string& add_on_name) {
  const std::string text = "Please wait...Processing " + plain(add_on_name) + " Transfer File.";
  rt_show(rt, "[M0201KM0501L]" + centred(text, screen_columns) + "<>");
}

}  // namespace qta::imports
