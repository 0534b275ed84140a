#pragma once

#include "apps/gl/ledger.h"

namespace qta::gl {

// The processing program: runs the function that the hand-over block names, and others that the user chooses.
void GLWORK(Runtime& rt);

// The seven functions. Each returns the key with which the user left it.
Key GLQUERY(const Ledger& ledger);
Key GLENTRY(const Ledger& ledger);
Key GLDELETE(const Ledger& ledger);
Key GLEDIT(const Ledger& ledger);
Key GLCONS(const Ledger& ledger);
Key GLJOURN(const Ledger& ledger);
Key GLCLOSE(const Ledger& ledger);

}  // namespace qta::gl
