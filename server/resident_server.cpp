#include "server/resident_server.h"

#include <utility>

#include "server/company_services.h"
#include "server/server_gate.h"

namespace qta {

ResidentServer::ResidentServer(Station& station)
    : station_(station),
      gate_(server::make_gate(station)),
      company_data_(server::make_company_data(station)),
      previous_gate_(std::exchange(station.vectors.gate, gate_.get())),
      previous_company_data_(std::exchange(station.vectors.company_data, company_data_.get())) {}

ResidentServer::~ResidentServer() {
  // The files reach the disk before the semaphores that guard them are given up.
  // A station that is stopped for a fault of its journal unwinds through here with the message that says
  // why; a second one from the closing would end the process without it.
  try {
    static_cast<void>(gate_->tsv_closeall());
  } catch (...) {
  }
  station_.vectors.gate = previous_gate_;
  station_.vectors.company_data = previous_company_data_;
}

}  // namespace qta
