#pragma once

#include "apps/gl/ledger.h"

namespace qta::gl {

// Writes the five files of the generation that follows the close of the current period, with the repeating
// entries of the new period in them, and returns when they are complete and on the disk. It changes nothing
// else, so the books stay in the old period until the options record names the new one. Any failure throws.
//
// False when the user would not have files of that generation overwritten.
[[nodiscard]] bool write_next_generation(const Ledger& ledger, const GlOptionsRecord& new_options);

}  // namespace qta::gl
