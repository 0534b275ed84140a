#pragma once

#include <memory>

#include "platform/station.h"
#include "server/company_data.h"
#include "server/gate.h"

namespace qta {

// The file and lock server, installed on a station for as long as this object lives. At its end the
// vectors are as they were, and whatever is still open, semaphores included, is closed.
class ResidentServer {
 public:
  explicit ResidentServer(Station& station);
  ~ResidentServer();
  ResidentServer(const ResidentServer&) = delete;
  ResidentServer& operator=(const ResidentServer&) = delete;

  Gate& gate() { return *gate_; }
  CompanyData& company_data() { return *company_data_; }

 private:
  Station& station_;
  std::unique_ptr<Gate> gate_;
  std::unique_ptr<CompanyData> company_data_;
  Gate* previous_gate_;
  CompanyData* previous_company_data_;
};

}  // namespace qta
