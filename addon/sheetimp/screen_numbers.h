/*
 * Names the numbers by which the dialogues call up screens, menus, inputs and messages from the
 * library setupzr. The numbers must agree with that library: a changed value here calls up a
 * different screen.
 */
#pragma once

#include "addon/screens/display.h"

// The screens of the library setupzr.

namespace qta::addon::setupzr {

// Cleared before the main menu and before each round of the import dialogue, so nothing shown
// inside it survives from the previous step.
inline constexpr Window work_area{3, 0, 17, 79};

inline constexpr int key_guide = 1;
inline constexpr int title = 2;
inline constexpr int search_kind_menu = 10;
inline constexpr int welcome = 14;
inline constexpr int import_introduction = 15;
inline constexpr int directory_advice = 16;
inline constexpr int specification_advice = 17;
inline constexpr int search_input = 18;
inline constexpr int no_worksheets = 20;
inline constexpr int file_list_advice = 21;
inline constexpr int replace_menu = 22;
// Field 0 takes the beginning of the file's path.
inline constexpr int current_file = 25;
inline constexpr int column_list_advice = 26;
inline constexpr int column_list_help = 27;
// Handed to the screen library when it is constructed, not shown by a dialogue directly.
inline constexpr int help_frame = 28;
inline constexpr int file_list_help = 29;
inline constexpr int column_name_input = 30;
inline constexpr int column_name_advice = 31;
inline constexpr int definition_name_input = 33;
inline constexpr int press_a_key = 36;
inline constexpr int writing = 39;
inline constexpr int name_taken = 71;
inline constexpr int reorganising = 84;
inline constexpr int removal_list_advice = 85;
inline constexpr int removal_list_help = 86;
inline constexpr int removing_view = 87;
inline constexpr int removing_definition = 88;
inline constexpr int removal_menu = 89;
inline constexpr int file_in_other_view = 90;
inline constexpr int main_menu = 92;
inline constexpr int rebuilding_index = 105;
inline constexpr int terminal_id_input = 126;
inline constexpr int file_error = 127;
// Field 0 takes the name of the file that is in use.
inline constexpr int dictionary_in_use = 128;

}  // namespace qta::addon::setupzr
