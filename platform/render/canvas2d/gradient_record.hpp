// A gradient as the page receives it: a record of named numbers, then one record per stop. The
// lists below are the only place the fields are named; the page is told the names at start and
// reads each field by its name, so neither side counts offsets.
#pragma once

// The gradient: linear from (x1, y1) to (x2, y2), or radial from the focus (fx, fy) to the
// circle (cx, cy, r); toPath (a..f) maps gradient space to the path's units; a fill paints the
// cover box (gradient space) inside the path; a stroke's gradient is mapped into path units.
#define DRESSUP_GRADIENT_FIELDS(F)                                                                \
  F(radial)                                                                                       \
  F(x1) F(y1) F(x2) F(y2) F(fx) F(fy) F(cx) F(cy) F(r) F(a) F(b) F(c) F(d) F(e) F(f) F(coverLeft) \
      F(coverTop) F(coverRight) F(coverBottom) F(forStroke) F(stopCount)
// One stop: offset 0..1, colour channels 0..255, alpha 0..1 with the paint's opacity in it.
#define DRESSUP_GRADIENT_STOP_FIELDS(F) F(offset) F(red) F(green) F(blue) F(alpha)

namespace platform {

#define DRESSUP_FIELD(name) double name = 0;
struct GradientRecord {
  DRESSUP_GRADIENT_FIELDS(DRESSUP_FIELD)
};
struct GradientStopRecord {
  DRESSUP_GRADIENT_STOP_FIELDS(DRESSUP_FIELD)
};
#undef DRESSUP_FIELD

// The field names in order, separated by spaces, for the page.
#define DRESSUP_FIELD_NAME(name) #name " "
inline constexpr char kGradientFieldNames[] = DRESSUP_GRADIENT_FIELDS(DRESSUP_FIELD_NAME);
inline constexpr char kGradientStopFieldNames[] = DRESSUP_GRADIENT_STOP_FIELDS(DRESSUP_FIELD_NAME);
#undef DRESSUP_FIELD_NAME

}  // namespace platform
