/*
 * Gives the stored settings and the screens one set of display choices.
 */
#pragma once

namespace qta::addon {

enum class DisplayType { detect = 0, monochrome = 1, colour = 2 };

}  // namespace qta::addon
