/*
 * Transfers one company per round, from the first screen to the updated company record. XFERMAIN
 * gathers a request and completes its directories; transfer_company opens the files, reads the
 * source record, lets the user review the plan, then copies the modules one by one. Steps that
 * fail tell the user themselves and answer with an empty or false result, so transfer_company just
 * returns. The destination's record is changed only after review, and a module is entered there
 * only after its copy succeeded.
 */
#include "apps/utility/transfer/transfer_program.h"

#include "apps/utility/transfer/module_screen.h"
#include "apps/utility/transfer/request_screen.h"
#include "records/configuration.h"
#include "records/solo_company_record.h"
#include "runtime/disks.h"
#include "runtime/frame.h"
#include "runtime/messages.h"
#include "runtime/table.h"

namespace qta::transfer {
namespace {

void show_heading(Runtime& rt) {
  rt_winopen(rt, heading_window);
  rt_show(rt, "[W06M0101H]TRANSFER[M0120]" + centred("Quernvale Tallyvane Accounting ", 38) + "[M0000Z]<>");
  rt_show(rt, "[W06M0221H]" + centred("QTA Data Transfer Program", 35) + "<>");
}

Table<CompanyRecord> destination_companies(Runtime& rt, const Request& request) {
  return {rt, request.destination_directory + company_file_name, "QTA Company File"};
}

// Used both for opening and for reading, so that the two agree on the file: a single-user source
// has a file named after the company, a multi-user one the common company file.
KeyedFile source_companies(Runtime& rt, const Request& request) {
  const bool solo = request.single_user_source;
  return {rt,
          request.source_directory +
              (solo ? SoloCompanyRecord::file_name(request.company_id) : company_file_name),
          std::string(solo ? "QTVX Single-User " : "QTA ") + "Company File", open_mode::shared_read};
}

// The files that are never read show that both directories hold whole installations.
bool open_files(Runtime& rt, const Request& request) {
  const std::string& destination = request.destination_directory;
  // The files are opened as one list, and a failure in it gives one message and stops the round.
  const auto failure = rt_openfiles(
      rt, {{destination + config_type_file_name, "QTA Terminal ID File", open_mode::shared},
           {destination + system_company_file_name, "QTA System Printer File", open_mode::shared},
           {destination + module_printer_file_name, "QTA Module Printer File", open_mode::shared},
           destination_companies(rt, request),
           source_companies(rt, request),
           {request.source_directory + system_company_file_name, "QTVX Single-User System Printer File",
            open_mode::shared_read}});
  if (failure) rt_message(rt, failure->text());
  return !failure;
}

std::optional<CompanyRecord> read_source(Runtime& rt, const Request& request) {
  // The single-user file keeps its record under the fixed key "CO"; the multi-user file is keyed
  // by company ID.
  const std::string key = request.single_user_source ? "CO" : request.company_id;
  const std::optional<std::string> bytes = source_companies(rt, request).try_read(key).bytes;
  if (!bytes) {
    rt_message(rt, "Cannot read Single-user Company file record");
    return std::nullopt;
  }
  // The single-user record is converted under the requested ID, which find_or_add later looks up
  // in the destination.
  if (request.single_user_source)
    return record_from<SoloCompanyRecord>(*bytes).as_company(request.company_id);
  return record_from<CompanyRecord>(*bytes);
}

// An existing company keeps its record as it is; only a missing one is made from the source, with
// no modules installed. A file error while adding becomes a message and an empty result.
std::optional<Row<CompanyRecord>> find_or_add(const Table<CompanyRecord>& companies,
                                              const CompanyRecord& source) {
  if (auto company = companies.find(source.company_id)) return company;
  try {
    // Fetched again after adding, because the caller needs a row that it can rewrite.
    return companies.fetch(companies.add(company_without_modules(source)));
  } catch (const FileError&) {
    rt_message(companies.runtime(), "Cannot create Company file record for Company " +
                                        source.company_id.str() + ".  Conversion cannot be completed.");
    return std::nullopt;
  }
}

bool may_replace(Runtime& rt, const ModuleTransfer& transfer) {
  return ask(rt,
             transfer.name() +
                 " has already been transfered.  If you transfer it again, the previously transfered files "
                 "will be overwritten.",
             "03K][H]TRANSFER AGAIN - Y/N:<Y002401306>", false)
      .yes();
}

// Hands the command from copy_command to rt_checkdir and takes only a result of zero as success.
// If the source path is not present, the command is not run at all.
bool copy_files(Runtime& rt, ModuleTransfer transfer, const Request& request) {
  // The source path comes out of another installation's file, and must be nothing but a path in the command.
  const bool copied = rt_checkpath(rt, transfer.source_path) == path_check::present &&
                      rt_checkdir(rt, copy_command(transfer, request)) == 0;
  if (!copied) {
    rt_message(rt, "The " + transfer.name() + " files could not be copied from " + transfer.source_path +
                       ".  The module has not been transferred.");
  }
  return copied;
}

void transfer_company(Runtime& rt, const Request& request) {
  if (!open_files(rt, request)) return;
  const std::optional<CompanyRecord> source = read_source(rt, request);
  if (!source) return;
  std::vector<ModuleTransfer> transfers = plan_transfers(*source, request.destination_directory);
  // Leaving the review ends the round before find_or_add, so no company record has been created by
  // then.
  if (!review_modules(rt, transfers)) return;

  const Table<CompanyRecord> companies = destination_companies(rt, request);
  std::optional<Row<CompanyRecord>> company = find_or_add(companies, *source);
  if (!company) return;
  // Asked whatever directory the module has now: in its own directory the copy would overwrite the books kept
  // there since the module was first transferred.
  for (ModuleTransfer& transfer : transfers) {
    // Refusing only turns the flag off for this round; the other modules go on.
    if (transfer.wanted() && company->installed(transfer.module) && !may_replace(rt, transfer)) {
      transfer.transfer_flag = 'N';
    }
  }
  // A module counts as installed only once its files are there.
  for (const ModuleTransfer& transfer : transfers) {
    // A failed copy skips just that module, leaves its entry in the record alone and lets the next
    // one be tried.
    if (!transfer.wanted() || !copy_files(rt, transfer, request)) continue;
    mark_transferred(*company, transfer);
    // Written and synced after each module, so that modules already copied stay recorded if a
    // later one is interrupted.
    companies.rewrite(*company);
    companies.sync();
  }
}

// An empty directory stands for the current one.
Request with_full_directories(Runtime& rt, Request request) {
  // Works on a copy, so the first screen keeps the user's own entries. "C:\QTA" becomes "C:\QTA\",
  // which is needed because file names are appended directly.
  for (std::string* directory : {&request.source_directory, &request.destination_directory}) {
    if (directory->empty()) *directory = rt_curpath(rt);
    if (!directory->ends_with('\\')) *directory += '\\';
  }
  return request;
}

}  // namespace

void XFERMAIN(Runtime& rt) {
  rt.common.msg_file = "MENUERR";
  rt_sethelp(rt, "MENU");
  show_heading(rt);
  // Only the company ID is cleared between rounds; the directories are offered again for the next
  // company.
  for (Request request; ask_request(rt, request); request.company_id.clear()) {
    transfer_company(rt, with_full_directories(rt, request));
    // Closes the files however transfer_company ended, since it returns early from several places.
    rt_closeall(rt);
  }
}

}  // namespace qta::transfer
