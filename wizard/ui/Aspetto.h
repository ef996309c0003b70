// The wizard window's look, shared by the files that build it, draw it and handle it: its
// units, its faces and its greys.
#pragma once
#include <FL/Enumerations.H>

namespace mq::procedura {

// Layouts are kept in the old units: 15 twips to a pixel.
constexpr int T(int twips) { return (twips + 7) / 15; }

inline constexpr Fl_Fontsize kCarattere = 11;  // 8.25 points at 96 dots per inch
// The window was laid out for a narrow face; a condensed sans keeps its texts in their
// places at their size. Where the desktop has none, the desktop's sans stands in.
inline constexpr Fl_Font kFaccia = FL_FREE_FONT;
inline constexpr Fl_Font kFacciaGrassetta = FL_FREE_FONT + 1;

inline const Fl_Color kGrigio = fl_rgb_color(192, 192, 192);
inline const Fl_Color kGrigioScuro = fl_rgb_color(64, 64, 64);
inline const Fl_Color kOmbra = fl_rgb_color(128, 128, 128);

}  // namespace mq::procedura
