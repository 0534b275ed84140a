#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/terminal/renderer.h"
#include "platform/terminal/shared_screen.h"

namespace qta {

// Keeps a terminal in step with a screen, about 30 times a second, on a thread of its own. So drawing
// never waits for the terminal, and the last thing drawn appears however long the program then works.
class Painter {
 public:
  Painter(int output, SharedScreen& screen, Renderer renderer);
  ~Painter();

  // Paints at once and then rests, so that a wait for a key costs nothing.
  void paint_and_rest();
  void resume();

  // False while a request to enlarge the window stands in place of the screen.
  bool screen_fits();

 private:
  struct WindowSize {
    int rows = 0;
    int columns = 0;

    bool operator==(const WindowSize&) const = default;
    bool holds_screen() const { return rows >= screen_rows && columns >= screen_columns; }
  };

  void run();
  void paint();
  WindowSize window_size() const;

  int output_;
  SharedScreen& screen_;

  std::mutex mutex_;  // guards all that follows
  std::condition_variable changed_;
  Renderer renderer_;
  WindowSize size_;
  int disturbances_ = 0;
  bool resting_ = false;
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace qta
