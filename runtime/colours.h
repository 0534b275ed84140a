#pragma once

#include <string_view>

#include "driver/services.h"
#include "runtime/runtime.h"

// A configuration type's colour set. The answers are 0, a colour_result or a DOS error.

namespace qta {

// A set that is missing or unusable leaves the monochrome colours in force.
inline int rt_usecolors(Runtime& rt, std::string_view name) { return rt.driver().dsv_coloruse(name); }
inline int rt_coloredit(Runtime& rt, std::string_view name) { return rt.driver().dsv_coloredit(name); }
inline int rt_colorsave(Runtime& rt, std::string_view name) { return rt.driver().dsv_colorsave(name); }
inline int rt_colordel(Runtime& rt, std::string_view name) { return rt.driver().dsv_colordel(name); }
inline int rt_colorcopy(Runtime& rt, std::string_view from, std::string_view to) {
  return rt.driver().dsv_colorcopy(from, to);
}
inline int rt_colorreset(Runtime& rt, std::string_view name, ColourReset mode) {
  return rt.driver().dsv_colorreset(name, mode);
}

// Editing one colour group, which windows of group 99 show meanwhile.
inline int rt_colorbegin(Runtime& rt, int group) { return rt.driver().dsv_colorpick(group); }
inline void rt_colorback(Runtime& rt, int step) { rt.driver().dsv_colorstep(step); }
inline void rt_colorborder(Runtime& rt, int step) { rt.driver().dsv_colorstep1(step); }
inline void rt_colorprompt(Runtime& rt, int step) { rt.driver().dsv_colorstep2(step); }
inline void rt_colorinput(Runtime& rt, int step) { rt.driver().dsv_colorstep3(step); }
inline int rt_colorend(Runtime& rt, bool keep) { return rt.driver().dsv_colordone(keep); }

// For the length of a scope the colour file keeps the set as it was: groups that are done and resets change
// only the colours in force, until rt_colorsave writes them.
class ColourFileHeld {
 public:
  explicit ColourFileHeld(Runtime& rt) : rt_(rt) { rt.driver().dsv_colorhold(true); }
  ~ColourFileHeld() { rt_.driver().dsv_colorhold(false); }
  ColourFileHeld(const ColourFileHeld&) = delete;
  ColourFileHeld& operator=(const ColourFileHeld&) = delete;

 private:
  Runtime& rt_;
};

}  // namespace qta
