#include "runtime/frame.h"

#include "driver/services.h"
#include "platform/endings.h"
#include "records/configuration.h"
#include "runtime/messages.h"
#include "runtime/table.h"

namespace qta {
namespace {

const std::string system_error_window = "101003052475< SYSTEM ERROR >";
constexpr int system_error_width = 66;
constexpr int unusual_error = 0;
constexpr int internal_error = 51;

void take_fields(CommonBlock& common) {
  const HandOverBlock& block = common.hand_over;
  common.work_date = block.work_date;
  common.company_id = block.company_id;
  common.module_code = block.module_code;
  common.menu_group = leading_number(block.menu_group);
  common.menu_option = leading_number(block.menu_option);
  common.module_flag = block.module_flag;
  common.access_class = block.access_class;
  common.config_type = block.config_type;
  common.mode_letter = block.mode_letter;
  common.gl_generation = block.gl_generation;
  common.data_path = block.data_path.trimmed();
}

// Leaves the server's set free for the next program, with everything written on the disk.
struct FilesCloser {
  Runtime& rt;

  ~FilesCloser() {
    try {
      rt_closeall(rt);
    } catch (...) {
      // Only a program that is being unwound gets here with files open, and nobody is left to tell.
    }
  }
};

}  // namespace

int run_application(Station& station, const std::function<void(Runtime&)>& body) {
  Runtime rt(station);
  const FilesCloser closer{rt};
  try {
    trap_errors(rt, [&] {
      rt_fkeys(rt, fkey_line);
      rt_getblock(rt);
      body(rt);
      rt_closeall(rt);
    });
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}

bool trap_errors(Runtime& rt, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const FormError&) {
    // The driver has reported it.
  } catch (const FileError& error) {
    // Damage is no error of the program, and restoring the file is the only cure.
    if (error.damaged()) {
      rt_message(rt, error.what());
    } else {
      rt_errreport(rt, error.number(), error.what());
    }
  } catch (const RuntimeError& error) {
    rt_errreport(rt, error.number(), error.what());
  } catch (const std::exception& error) {
    rt_errreport(rt, internal_error, error.what());
  }
  return false;
}

void rt_errreport(Runtime& rt, int number, std::string_view text) {
  rt.driver().close_program_windows();
  rt_show(rt, "<>");  // the base window must lie under the report, not open over it
  const Window window(rt, system_error_window);
  // The row between the error number and the advice.
  rt_sayline(rt, "100302<" + plain(padded(text, system_error_width)) + ">");
  rt.driver().dsv_syserror(number, unusual_error);
}

void rt_startup(Runtime& rt) {
  rt.driver().close_program_windows();
  rt_show(rt, "[C]<>");
}

void keep_heading_window(Runtime& rt) {
  if (!rt.driver().window_is_open(DriverServices::title_window)) rt_winopen(rt, heading_window);
}

void take_up_colours(Runtime& rt) {
  rt.driver().reopen_base_window();
  rt_winopen(rt, heading_window);
}

void clear_screen(Runtime& rt) {
  rt.driver().close_program_windows();
  rt_winclose(rt, heading_window);
  rt.driver().dsv_formclose();
  rt.station.console().clear();
}

bool rt_startcheck(Runtime& rt) {
  CommonBlock& common = rt.common;
  const Table<CompanyRecord> companies(rt, company_file_name, "Q.T.A. Company File", open_mode::shared_read);
  const Table<PrinterSetup> setups(rt, system_company_file_name, "Q.T.A. System Printer File",
                                   open_mode::shared_read);
  if (auto failure = rt_openfiles(rt, {companies, setups})) {
    rt_message(rt, failure->text());
    return false;
  }
  const auto company = companies.find(common.company_id);
  const auto setup = setups.find(common.config_type);
  rt_closeall(rt);

  if (is_blank(common.company_id)) {
    rt_message(rt, "No company has been chosen.  Start this program from the main menu.");
    return false;
  }
  // The data of a single-user installation has a company file of its own, which its program reads.
  if (company) {
    common.company_rec = *company;
    common.company_name = trimmed(company->company_name);
  }
  if (!setup) {
    rt_message(rt, "The printers of Configuration Type '" + common.config_type + "' have not been set up.");
    return false;
  }
  common.printer_table = setup->printers;
  common.screen_page_lines = leading_number(setup->screen_page_lines);
  return true;
}

bool rt_getblock(Runtime& rt) {
  HandOverBlock block;
  if (rt.driver().dsv_getvalue(writable_bytes_of(block)) != service_ok) return false;
  rt.common.hand_over = block;
  take_fields(rt.common);
  return true;
}

void rt_putblock(Runtime& rt) { rt.driver().dsv_putvalue(bytes_of(rt.common.hand_over)); }

void rt_setnext(Runtime& rt, std::string_view next_program) {
  const int result = rt.driver().dsv_setnext(next_program);
  if (result != service_ok) throw RuntimeError(result, "Cannot start " + std::string(next_program));
}

void rt_end(Runtime& rt) {
  rt_closeall(rt);
  throw ProgramExit{};
}

void rt_chain(Runtime& rt, std::string_view next_program) {
  rt_closeall(rt);
  rt_setnext(rt, next_program);
  rt_end(rt);
}

}  // namespace qta
