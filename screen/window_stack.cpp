/*
 * Keeps overlapping windows and sends the console just the parts of rows that changed. Operations
 * on windows note the columns they touch in damage_, and refresh() then rebuilds those rows from
 * shown_, bottom to top. While updates are off the damage piles up, and update_on() draws it in
 * one go. windows_ owns the windows; shown_ and current_ merely point at them, so closing must
 * clear both.
 */
#include "screen/window_stack.h"

#include <algorithm>

namespace qta {
namespace {

constexpr Cursor hidden_cursor{0, 0, CursorShape::hidden};

bool fits_screen(const WindowSpec& spec) {
  // A border takes two rows and two columns, so at least one inner cell remains.
  const int frame = spec.border == Border::none ? 0 : 2;
  return spec.top >= 0 && spec.left >= 0 && spec.bottom < screen_rows && spec.right < screen_columns &&
         spec.bottom >= spec.top + frame && spec.right >= spec.left + frame;
}

}  // namespace

WindowStack::WindowStack(Console& console, const ColourTable& colours)
    : console_(console), colours_(colours) {}

TextWindow* WindowStack::open(const WindowSpec& spec) {
  const auto slot = std::find(windows_.begin(), windows_.end(), nullptr);
  if (slot == windows_.end() || !fits_screen(spec)) return nullptr;

  const int number = static_cast<int>(slot - windows_.begin()) + 1;
  // With ten groups, window 1 gets group 2 and window 10 gets group 1.
  const int group = spec.colour_group == WindowSpec::group_by_window_number
                        ? number % static_cast<int>(colours_.size()) + 1
                        : spec.colour_group;
  *slot = std::make_unique<TextWindow>(*this, number, spec,
                                       spec.own_colours.value_or(colours_of(colours_, group)));
  current_ = slot->get();
  if (spec.shown) show(*current_);
  return current_;
}

bool WindowStack::close(const TextWindow* window) {
  for (std::unique_ptr<TextWindow>& slot : windows_) {
    if (!slot || slot.get() != window) continue;
    // The area is noted while the window still exists; it must leave shown_ before refresh()
    // paints.
    damage(*window);
    std::erase(shown_, window);
    if (current_ == window) current_ = shown_.empty() ? nullptr : shown_.back();
    slot.reset();
    refresh();
    return true;
  }
  return false;
}

TextWindow* WindowStack::select(TextWindow* window) {
  if (window == current_) return current_;
  for (const std::unique_ptr<TextWindow>& slot : windows_) {
    if (!slot || slot.get() != window) continue;
    // After the swap, window holds the one that was current. The refresh moves the cursor even
    // when no row is damaged.
    std::swap(current_, window);
    refresh();
    return window;
  }
  return nullptr;
}

void WindowStack::show(TextWindow& window) {
  window.spec_.shown = true;
  std::erase(shown_, &window);
  shown_.push_back(&window);
  damage(window);
  refresh();
}

void WindowStack::lower(TextWindow& window) {
  if (std::erase(shown_, &window) == 0) return;
  shown_.insert(shown_.begin(), &window);
  damage(window);
  refresh();
}

void WindowStack::update_on() {
  updating_ = true;
  refresh();
}

void WindowStack::redraw() {
  damage(0, 0, screen_rows - 1, screen_columns - 1);
  update_on();
}

void WindowStack::bell() {
  if (sound_) console_.bell();
}

void WindowStack::damage(int top, int left, int bottom, int right) {
  // An empty span would still widen the row's: columns 5 to 4 would turn 10 to 12 into 5 to 12.
  if (left > right) return;
  for (int row = top; row <= bottom; ++row) {
    Damage& span = damage_[row];
    // A row keeps one span, so changes at 2 to 5 and 70 to 75 become 2 to 75.
    span = {std::min(span.left, left), std::max(span.right, right)};
  }
}

void WindowStack::damage(const TextWindow& window) {
  const WindowSpec& spec = window.spec();
  if (spec.shown) damage(spec.top, spec.left, spec.bottom, spec.right);
}

void WindowStack::refresh() {
  if (!updating_) return;
  for (int row = 0; row < screen_rows; ++row) {
    Damage& span = damage_[row];
    if (span.left > span.right) continue;
    ScreenRow cells{};
    for (const TextWindow* window : shown_) window->paint(row, cells);
    console_.put(row, span.left, std::span(cells).subspan(span.left, span.right - span.left + 1));
    span = {};
  }

  // A hidden window can be current, so its shown flag is tested too.
  const bool followed = current_ != nullptr && current_->spec().cursor && current_->spec().shown;
  const Cursor cursor = followed ? current_->screen_cursor() : hidden_cursor;
  if (cursor != console_.cursor()) console_.set_cursor(cursor);
}

}  // namespace qta
