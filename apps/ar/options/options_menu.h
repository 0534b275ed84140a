#pragma once

#include "apps/ar/library/ar_files.h"

namespace qta::ar {

// The whole maintenance, from the password to the end of an installation. Answers the key that ended it.
Key AROPTIONS(ArSharedBlock& shared, const OptionsFiles& files);

}  // namespace qta::ar
