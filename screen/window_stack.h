#pragma once

#include <array>
#include <memory>
#include <vector>

#include "screen/text_window.h"

namespace qta {

// The overlapping windows of one console. It draws only where something changed, so what others
// write straight to the console stays until a window draws over it or redraw() is called.
class WindowStack {
 public:
  static constexpr int capacity = 51;

  // Windows take their colours from the table as it is when they open.
  WindowStack(Console& console, const ColourTable& colours);

  // wopen: the window lies on top and is the current one. Null when it does not fit the screen or no
  // number is free. It lives until it is closed.
  TextWindow* open(const WindowSpec& spec);
  // wclose: false when the window is not open.
  bool close(const TextWindow* window);
  // wselect: returns the window that was current, or null. The order of the windows stays.
  TextWindow* select(TextWindow* window);
  // wshow: puts a window, hidden or not, on top.
  void show(TextWindow& window);
  // Puts a shown window beneath all others.
  void lower(TextWindow& window);
  TextWindow* current() const { return current_; }

  // Nothing reaches the console until updates are turned on again.
  void update_off() { updating_ = false; }
  void update_on();
  // Draws the whole screen afresh, as is needed after something else has used the console.
  void redraw();

  void bell();
  void set_sound(bool on) { sound_ = on; }

  const ColourTable& colour_table() const { return colours_; }

 private:
  friend class TextWindow;

  // The columns of one row that the console has not been given yet.
  struct Damage {
    int left = screen_columns;
    int right = -1;
  };

  void damage(int top, int left, int bottom, int right);
  void damage(const TextWindow& window);
  void refresh();

  Console& console_;
  const ColourTable& colours_;
  std::array<std::unique_ptr<TextWindow>, capacity> windows_;
  std::vector<TextWindow*> shown_;  // the topmost is last
  TextWindow* current_ = nullptr;
  std::array<Damage, screen_rows> damage_{};
  bool updating_ = true;
  bool sound_ = true;
};

// A window for a scope; afterwards the window that was current is so again. Test it before use.
class ScopedWindow {
 public:
  ScopedWindow(WindowStack& stack, const WindowSpec& spec)
      : stack_(stack), previous_(stack.current()), window_(stack.open(spec)) {}
  ~ScopedWindow() {
    stack_.close(window_);
    stack_.select(previous_);
  }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  explicit operator bool() const { return window_ != nullptr; }
  TextWindow& operator*() const { return *window_; }
  TextWindow* operator->() const { return window_; }

 private:
  WindowStack& stack_;
  TextWindow* previous_;
  TextWindow* window_;
};

}  // namespace qta
