#pragma once

#include <string>
#include <vector>

#include "records/company_record.h"

// What is to be transferred, and what that makes of the destination's company record.

namespace qta::transfer {

// Both directories end with '\' or are empty.
struct Request {
  std::string company_id;
  std::string source_directory = "C:\\QTVX\\";
  std::string destination_directory = "C:\\QTA\\";
  bool single_user_source = false;
};

// Invoicing goes with receivables and is never listed itself.
struct ModuleTransfer {
  Module module = Module::gl;
  bool with_invoicing = false;
  std::string source_path;
  char transfer_flag = 'Y';
  Text<30> destination_path;

  bool wanted() const { return transfer_flag == 'Y'; }
  std::string name() const;
};

// Every module that the source has, each with its proposed directory below `program_directory`.
std::vector<ModuleTransfer> plan_transfers(const CompanyRecord& source, const std::string& program_directory);

// The command text for the copy/move utility.
std::string copy_command(const ModuleTransfer& transfer, const Request& request);

// The source's name, address and settings, with no module installed.
CompanyRecord company_without_modules(CompanyRecord source);
void mark_transferred(CompanyRecord& company, const ModuleTransfer& transfer);

}  // namespace qta::transfer
