#pragma once

#include <memory>

#include "platform/station.h"
#include "server/company_data.h"

namespace qta::server {

// The station must outlive it. It holds no file between calls, and leaves the gate's file set alone.
std::unique_ptr<CompanyData> make_company_data(Station& station);

}  // namespace qta::server
