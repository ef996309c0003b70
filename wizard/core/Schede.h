// Geometry of the wizard's drawn tab strip, in screen pixels (p = 1).
#pragma once

namespace mq {

inline constexpr int kAltezzaRiga = 21;  // the tab row
inline constexpr int kSinistraSchede = 3;
inline constexpr int kMargineScheda = 16;  // a tab is its caption plus 16 pixels

// The tab to draw for a call with `scheda` (1 or 2 selects that tab; anything else is a
// click at x, y) given the caption widths t1 and t2. 0 means the call draws nothing: a
// click above or below the tab row, or at or beyond the right limit of the second tab.
int SchedaScelta(int scheda, double x, double y, int t1, int t2);

// Left edge of tab 1 or 2.
int SinistraScheda(int scheda, int t1);

}  // namespace mq
