/*
 * Keeps the base window beneath the others and takes the keys for fields and lists. base_ is null
 * while that window is closed; base_window() opens it on demand, so callers fetch it anew after it
 * was closed or reopened. Drawing may leave updating off, and wait_key() turns it on before it
 * blocks.
 */
#include "screen/desk.h"

#include "platform/endings.h"
#include "screen/help_viewer.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr int base_colour_group = 1;

}  // namespace

Desk::Desk(Station& station, const ColourTable& colours, ScreenHooks hooks)
    : station_(station), hooks_(std::move(hooks)), windows_(station.console(), colours) {}

// The colour hook runs before the window opens; reopen_base_window() goes straight to
// open_base_window() and so does not run it.
TextWindow& Desk::base_window() {
  if (base_ == nullptr) {
    if (hooks_.use_station_colours) hooks_.use_station_colours();
    open_base_window();
  }
  base_->recolour(colours_of(windows_.colour_table(), base_colour_group));
  return *base_;
}

// Updating is still off on return; wait_key() or the end of a form's drawing turns it on.
void Desk::open_base_window() {
  windows_.update_off();
  base_ = windows_.open({.top = base_window_top,
                         .border = Border::none,
                         .colour_group = base_colour_group,
                         .cursor = true,
                         .buffer_rows = screen_rows});
  if (base_ == nullptr) throw StationExit{1, "The form window could not be opened.\n"};
  // A program may open its windows, or get a message, before its first form.
  windows_.lower(*base_);
  windows_.redraw();
}

void Desk::close_base_window() {
  windows_.close(base_);
  base_ = nullptr;
}

void Desk::reopen_base_window() {
  if (base_ == nullptr) return;
  close_base_window();
  open_base_window();
}

void Desk::show_key_line(const KeyCaptions& captions) {
  draw_key_line(base_window(), help_.is_open(), captions);
}

Key Desk::wait_key() {
  if (base_ != nullptr) draw_indicators(*base_, insert_mode, station_.console().lock_keys());
  windows_.update_on();
  return station_.console().wait_key();
}

// F1 goes back to the caller when no help file is open or the code is blank. Alt-F6 without a
// shell hook only redraws.
Key Desk::wait_input_key(const KeySet& keys, std::string_view help_code) {
  for (;;) {
    const Key pressed = wait_key();
    if (pressed == key::f1 && help_.is_open() && !is_blank(help_code)) {
      show_help(*this, help_code);
    } else if (pressed == key::alt_f6 && keys.has(pressed)) {
      if (hooks_.run_shell) hooks_.run_shell();
      windows_.redraw();
    } else {
      return pressed;
    }
  }
}

}  // namespace qta
