#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/runtime.h"

// A module's installation for the current company, which the main menu begins and the module's options
// program finishes. A module's flag in the company record goes through these steps, and only here:
//
//   N, D or blank --claim_module--> C --finish_module--> Y
//                                   C --give_up_claim--> N   the directory stays for the next attempt
//   any           --uninstall-----> N                        and the directory is forgotten
//   any           --install_at----> Y                        files brought in from another installation
//
// and for all modules at once: without_modules (every flag N, no directories), give_up_claims (every C
// becomes N, where nobody else can be installing).
//
// A station that finds the flag C leaves the module alone: somebody is installing it.

namespace qta {

// Never installed, or deinstalled by the module's own programs.
inline bool can_be_activated(char state) {
  return state == module_state::not_installed || state == module_state::deinstalled || state == ' ';
}
inline bool being_installed(const Runtime& rt, Module module) {
  return rt.common.company_rec.flag(module) == module_state::being_installed;
}

// The steps on a record. False where the flag is not one that the step starts from.
[[nodiscard]] bool claim_module(CompanyRecord& company, Module module);
void finish_module(CompanyRecord& company, Module module);
bool give_up_claim(CompanyRecord& company, Module module);
void uninstall(CompanyRecord& company, Module module);
void install_at(CompanyRecord& company, Module module, std::string_view path);
void without_modules(CompanyRecord& company);
// True when there was a claim to give up.
bool give_up_claims(CompanyRecord& company);
// The flag and the directory as they were before the claim, for a claim that an error cut short.
void put_back(CompanyRecord& company, Module module, const CompanyRecord& before);

void show_creating(Runtime& rt, const std::string& file_description);

// These close all files, and write the current company's record. Each answers false, with nothing changed,
// when the user would not wait for the record.
[[nodiscard]] bool mark_installed(Runtime& rt, Module module);
// Back to not installed, with the directory kept.
bool abandon_installation(Runtime& rt, Module module);
// Marks the module as not installed and forgets its directory.
bool cancel_installation(Runtime& rt, Module module);
// The same, and deletes its options.
bool undo_installation(Runtime& rt, Module module);

// Runs the program, and `reset` when a hang-up ends it: nobody could enter or activate a module that stayed
// marked as being installed.
void reset_on_hang_up(const std::function<void()>& program, const std::function<void()>& reset);

}  // namespace qta
