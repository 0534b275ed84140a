#pragma once

// The sample company's ledger in a new installation, open in a station of its own as the entry program
// opens it, with an entry session for its lines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/common/gl_posting.h"
#include "apps/common/ledger_session.h"
#include "apps/gl/ledger.h"
#include "driver/installed_driver.h"
#include "install/home.h"
#include "measuring.h"
#include "platform/host_station.h"
#include "platform/memory_console.h"
#include "runtime/frame.h"
#include "server/resident_server.h"

namespace bench {

class OpenLedger {
 public:
  // `prepare` may add to the installation before the station opens it.
  OpenLedger(const std::string& home, const std::vector<int>& accounts,
             const std::function<void()>& prepare = {})
      : accounts_(accounts) {
    qta::install::create_home(home, QTA_INSTALL_SOURCES, 94);
    if (prepare) prepare();
    open(home);
  }
  ~OpenLedger() {
    session_.reset();
    qta::rt_closeall(*rt_);
  }
  OpenLedger(const OpenLedger&) = delete;
  OpenLedger& operator=(const OpenLedger&) = delete;

  qta::Station& station() const { return *station_; }
  qta::Runtime& runtime() const { return *rt_; }
  const qta::gl::Ledger& ledger() const { return *ledger_; }

  // The line of that number, on the account that the number picks, as the entry program posts it: all or
  // none, and within any change that is going on.
  void post_line(int number) {
    using namespace qta;
    GlTransactionRecord line{.account_key = Text<6>(account_key_of(accounts_[number % accounts_.size()])),
                             .reference = Text<8>(std::to_string(number / 2)),
                             .source_code = '3',
                             .posting_period = ledger_->options.current_period,
                             .entry_period = ledger_->options.current_period};
    line.amount = amount_of(number);
    GlAccount account = ledger_->master.find(GlMasterRecord::posting_key(line.account_key)).value();
    post_current(account, line.amount);
    session_->post(line, account);
  }

 private:
  void open(const std::string& home) {
    using namespace qta;
    station_ =
        open_host_station({home + "/station.conf", home + "/C/QTA"}, std::make_unique<MemoryConsole>());
    server_ = std::make_unique<ResidentServer>(*station_);
    driver_ = std::make_unique<InstalledDriver>(*station_);
    rt_ = std::make_unique<Runtime>(*station_);
    rt_->common.company_id = "01";
    rt_->common.config_type = "T1";
    rt_->common.work_date = "06/15/94";
    rt_startup(*rt_);
    ledger_ = std::make_unique<gl::Ledger>(gl::GLSTART(*rt_));
    gl::OPENGLFILES(*ledger_);
    session_ = std::make_unique<LedgerSession>(ledger_->master, ledger_->transactions);
  }

  std::vector<int> accounts_;
  std::unique_ptr<qta::Station> station_;
  std::unique_ptr<qta::ResidentServer> server_;
  std::unique_ptr<qta::InstalledDriver> driver_;
  std::unique_ptr<qta::Runtime> rt_;
  std::unique_ptr<qta::gl::Ledger> ledger_;
  std::unique_ptr<qta::LedgerSession> session_;
};

}  // namespace bench
