// Cairo drawing for the desktop window, `dressup render` and screenshots. Every Cairo handle is
// owned by a unique_ptr; a degenerate matrix is refused before it can put the context in error,
// and a context that Cairo put in error anyway is replaced after the draw, so one bad draw never
// freezes the window.
#include "platform/render/cairo/cairo_canvas.hpp"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/band_outline.hpp"
#include "platform/render/stroke_outline.hpp"

namespace platform {

namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

cairo_matrix_t toCairo(const Matrix& m) {
  return {m.a, m.b, m.c, m.d, m.e, m.f};
}

double channel(std::uint8_t v) {
  return v / 255.0;
}

// A context for drawing into `surface`, antialiased as every canvas draws.
ContextPtr drawingContext(cairo_surface_t* surface) {
  ContextPtr cr(cairo_create(surface));
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GRAY);
  return cr;
}

// Lines in the pixels of what is drawn into, handed to Cairo as its current path.
struct LinesToCairo {
  cairo_t* cr;
  void moveTo(Point to) { cairo_move_to(cr, to.x, to.y); }
  void lineTo(Point to) { cairo_line_to(cr, to.x, to.y); }
  void close() { cairo_close_path(cr); }
};

// The gradient as a Cairo pattern in the path's units; null when the paint draws nothing (no
// stops, or an objectBoundingBox gradient on a shape without area, as SVG says).
PatternPtr gradientPattern(const Gradient& g, double opacity, const PathData& path) {
  const auto placed = placeGradient(g, path);
  if (!placed) return nullptr;
  PatternPtr pattern(g.type == Gradient::Type::Linear
                         ? cairo_pattern_create_linear(g.x1, g.y1, g.x2, g.y2)
                         : cairo_pattern_create_radial(placed->fx, placed->fy, 0, g.cx, g.cy, g.r));
  for (const GradientStop& stop : g.stops) {
    cairo_pattern_add_color_stop_rgba(pattern.get(), stop.offset, channel(stop.color.r),
                                      channel(stop.color.g), channel(stop.color.b),
                                      stop.opacity * opacity);
  }
  cairo_pattern_set_extend(pattern.get(), CAIRO_EXTEND_PAD);
  // Cairo's pattern matrix maps user space into gradient space.
  cairo_matrix_t inverse = toCairo(placed->toPath.inverse());
  cairo_pattern_set_matrix(pattern.get(), &inverse);
  return pattern;
}

// Sets the paint as the source; false when it draws nothing.
bool setSource(cairo_t* cr, const Paint& paint, const PathData& path) {
  if (!paint.visible()) return false;
  if (paint.kind == Paint::Kind::Solid) {
    cairo_set_source_rgba(cr, channel(paint.color.r), channel(paint.color.g),
                          channel(paint.color.b), std::min(1.0, paint.opacity));
    return true;
  }
  if (!paint.gradient) return false;
  PatternPtr pattern = gradientPattern(*paint.gradient, std::min(1.0, paint.opacity), path);
  if (!pattern) return false;
  cairo_set_source(cr, pattern.get());  // the context keeps its own reference
  return true;
}

// Cairo keeps coordinates in 24.8 fixed point, exact below 2^23 pixels: a path reaching past
// that is drawn wrapped, so it is left out (the scene reader refuses such scenes at any
// reasonable size; this holds for the rest).
bool withinExactRange(const PathData& path, const Matrix& m, double reach) {
  constexpr double kExact = 1 << 22;
  const Rect box = m.apply(path.controlBounds()).outset(reach);
  return std::fabs(box.left) < kExact && std::fabs(box.right) < kExact &&
         std::fabs(box.top) < kExact && std::fabs(box.bottom) < kExact;
}

// A path's outline under one linear map, a fill's or a stroke's of one style, kept by the path:
// bands and frames that draw it at that size and angle share it, wherever it is moved to.
struct KeptOutline : PreparedSlot::Entry {
  Matrix linear;
  double width = 0, miterLimit = 0;  // a stroke's
  LineJoin join = LineJoin::Miter;
  LineCap cap = LineCap::Butt;
  FlatOutline outline;
};
const char kKeptFills = 0, kKeptStrokes = 0;

// The fill's outline, or with `stroke` the stroke's.
const FlatOutline& keptOutline(const PathData& path, const Matrix& m, const Stroke* stroke,
                               std::unique_ptr<KeptOutline>& passing) {
  const Matrix linear{m.a, m.b, m.c, m.d, 0, 0};
  auto same = [&](const KeptOutline& e) {
    return e.linear == linear &&
           (!stroke || (e.width == stroke->width && e.miterLimit == stroke->miterLimit &&
                        e.join == stroke->join && e.cap == stroke->cap));
  };
  auto make = [&] {
    auto made = std::make_unique<KeptOutline>();
    made->linear = linear;
    if (stroke) {
      made->width = stroke->width;
      made->miterLimit = stroke->miterLimit;
      made->join = stroke->join;
      made->cap = stroke->cap;
    }
    made->outline = stroke ? strokeOutline(path, m, *stroke) : flattenOutline(path, m);
    return made;
  };
  const void* kind = stroke ? &kKeptStrokes : &kKeptFills;
  return path.prepared.findOrAdd<KeptOutline>(kind, same, make, passing).outline;
}

}  // namespace

struct CairoCanvas::Impl {
  SurfacePtr surface;
  ContextPtr cr;
  // A band draws into rows of another canvas's pixels: its surface starts at row `originY` of
  // that canvas, whose pixel coordinates it takes, and it tells that surface when it is done.
  int originY = 0;
  cairo_surface_t* bandOf = nullptr;
  int ownerHeight = 0;  // rows of the canvas a band is of
  int rows() const { return cairo_image_surface_get_height(surface.get()); }
  // While a clip is set, drawing goes to a scratch image of the clip's rows (full width, and a
  // margin above and below); lifting the clip copies the clip's boxes back. Cairo's scan
  // converter decides per pixel row how to sample a path, from the edges it sees in that row:
  // a clip narrower than the surface hides edges and changes those decisions, so a clipped
  // redraw would differ from a full one. Full rows keep them the same, and boxes that share
  // rows share one scratch.
  std::vector<unsigned char> ownScratch;
  // A band's scratch is its thread's, kept from frame to frame: bands are made anew for every
  // pass, and fresh memory for each would cost its page faults every time.
  std::vector<unsigned char>& scratch() {
    thread_local std::vector<unsigned char> bandScratch;
    return bandOf ? bandScratch : ownScratch;
  }
  SurfacePtr part;
  ContextPtr partCr;
  std::vector<Rect> boxes;  // surface pixels, whole numbers, copied back when the clip lifts
  bool pixelsIn = true;     // the scratch holds the surface's pixels inside the boxes
  int partTop = 0;          // the scratch's first row
  unsigned char* pixels = nullptr;  // someone else's pixels the surface draws into, if any
  std::vector<Rect> fallbackClip;   // set on cr itself when no scratch could be made
  Impl* owner = nullptr;            // a band's: told what went wrong when the band goes
  std::string firstError;
  cairo_t* active() const { return partCr ? partCr.get() : cr.get(); }
  // The rows of what is drawn into now, in its own pixels.
  BandRows rowsDrawn() const {
    return {0.0, static_cast<double>(
                     cairo_image_surface_get_height(partCr ? part.get() : surface.get()))};
  }
  // After a draw: a context in error is replaced by a fresh one in the same state.
  void recover();
  // Before drawing over the scratch: the surface's pixels into it, inside the boxes.
  void bringPixelsIn();
  // The canvas's pixels to the pixels of what is drawn into now.
  Matrix toActive(const Matrix& m) const {
    return Matrix::translate(0, -originY - (partCr ? partTop : 0)) * m;
  }
  void copyBack();
};

void CairoCanvas::Impl::recover() {
  const cairo_status_t status = cairo_status(active());
  if (status == CAIRO_STATUS_SUCCESS) return;
  if (firstError.empty()) firstError = cairo_status_to_string(status);
  // Cairo keeps the error on the surface too, for good: a new surface takes over its pixels.
  const bool inPart = partCr != nullptr;
  SurfacePtr& broken = inPart ? part : surface;
  cairo_surface_t* old = broken.get();
  const cairo_format_t format = cairo_image_surface_get_format(old);
  const int w = cairo_image_surface_get_width(old), h = cairo_image_surface_get_height(old);
  const int stride = cairo_image_surface_get_stride(old);
  unsigned char* data = cairo_image_surface_get_data(old);
  unsigned char* shared = inPart ? scratch().data() : pixels;
  SurfacePtr fresh(shared ? cairo_image_surface_create_for_data(shared, format, w, h, stride)
                          : cairo_image_surface_create(format, w, h));
  if (!shared && data && cairo_surface_status(fresh.get()) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(fresh.get());
    unsigned char* to = cairo_image_surface_get_data(fresh.get());
    const int toStride = cairo_image_surface_get_stride(fresh.get());
    for (int y = 0; y < h; ++y) {
      std::memcpy(to + y * toStride, data + y * stride, static_cast<std::size_t>(w) * 4);
    }
    cairo_surface_mark_dirty(fresh.get());
  }
  ContextPtr& context = inPart ? partCr : cr;
  context.reset();
  broken = std::move(fresh);
  context = drawingContext(broken.get());
  if (!inPart && !fallbackClip.empty()) {
    for (const Rect& box : fallbackClip) {
      cairo_rectangle(cr.get(), box.left, box.top, box.width(), box.height());
    }
    cairo_clip(cr.get());
  }
}

void CairoCanvas::Impl::bringPixelsIn() {
  if (pixelsIn || !part) return;
  pixelsIn = true;
  cairo_surface_t* s = surface.get();
  cairo_surface_flush(s);
  cairo_surface_flush(part.get());
  const int stride = cairo_image_surface_get_stride(s);
  const int partStride = cairo_image_surface_get_stride(part.get());
  const unsigned char* from = cairo_image_surface_get_data(s);
  unsigned char* to = cairo_image_surface_get_data(part.get());
  for (const Rect& box : boxes) {
    const int left = static_cast<int>(box.left);
    const std::size_t bytes = static_cast<std::size_t>(box.right - box.left) * 4;
    for (int y = static_cast<int>(box.top); y < static_cast<int>(box.bottom); ++y) {
      std::memcpy(to + (y - partTop) * partStride + left * 4, from + y * stride + left * 4, bytes);
    }
  }
  cairo_surface_mark_dirty(part.get());
}

void CairoCanvas::Impl::copyBack() {
  if (!part) return;
  if (!pixelsIn) {
    // Nothing was cleared or drawn: the surface keeps its pixels.
    partCr.reset();
    part.reset();
    boxes.clear();
    return;
  }
  cairo_surface_flush(part.get());
  cairo_surface_t* s = surface.get();
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  const int partStride = cairo_image_surface_get_stride(part.get());
  unsigned char* to = cairo_image_surface_get_data(s);
  const unsigned char* from = cairo_image_surface_get_data(part.get());
  for (const Rect& box : boxes) {
    const int left = static_cast<int>(box.left), right = static_cast<int>(box.right);
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
    for (int y = static_cast<int>(box.top); y < static_cast<int>(box.bottom); ++y) {
      std::memcpy(to + y * stride + left * 4, from + (y - partTop) * partStride + left * 4, bytes);
    }
  }
  cairo_surface_mark_dirty(s);
  partCr.reset();
  part.reset();
  boxes.clear();
}

CairoCanvas::CairoCanvas(std::unique_ptr<Impl> impl) {
  adopt(std::move(impl));
}

void CairoCanvas::adopt(std::unique_ptr<Impl> impl) {
  impl_ = std::move(impl);
  if (cairo_surface_status(impl_->surface.get()) == CAIRO_STATUS_SUCCESS) {
    impl_->cr = drawingContext(impl_->surface.get());
  }
}

CairoCanvas::CairoCanvas(int width, int height)
    : CairoCanvas([&] {
        auto impl = std::make_unique<Impl>();
        impl->surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(width, 1),
                                                       std::max(height, 1)));
        return impl;
      }()) {}

CairoCanvas::CairoCanvas(unsigned char* pixels, int width, int height, int stride)
    : CairoCanvas([&] {
        auto impl = std::make_unique<Impl>();
        impl->surface.reset(cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width,
                                                                height, stride));
        impl->pixels = pixels;
        return impl;
      }()) {}

CairoCanvas::~CairoCanvas() {
  if (!impl_ || !impl_->bandOf) return;
  impl_->copyBack();
  if (impl_->owner->firstError.empty()) impl_->owner->firstError = impl_->firstError;
  // The rows were written behind the owner's back.
  cairo_surface_flush(impl_->surface.get());
  cairo_surface_mark_dirty_rectangle(impl_->bandOf, 0, impl_->originY, width(), impl_->rows());
}

std::unique_ptr<Canvas> CairoCanvas::band(int top, int bottom) {
  cairo_surface_t* s = impl_->surface.get();
  if (!ok() || impl_->bandOf || impl_->part) return nullptr;
  top = std::clamp(top, 0, height());
  bottom = std::clamp(bottom, top, height());
  if (bottom <= top) return nullptr;
  cairo_surface_flush(s);
  const int stride = cairo_image_surface_get_stride(s);
  auto impl = std::make_unique<Impl>();
  impl->pixels = cairo_image_surface_get_data(s) + static_cast<std::ptrdiff_t>(top) * stride;
  impl->surface.reset(cairo_image_surface_create_for_data(
      impl->pixels, cairo_image_surface_get_format(s), width(), bottom - top, stride));
  impl->originY = top;
  impl->bandOf = s;
  impl->owner = impl_.get();
  impl->ownerHeight = height();
  return std::unique_ptr<Canvas>(new CairoCanvas(std::move(impl)));
}

std::unique_ptr<CairoCanvas> CairoCanvas::readPng(const std::string& file, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->surface.reset(cairo_image_surface_create_from_png(file.c_str()));
  const cairo_status_t status = cairo_surface_status(impl->surface.get());
  if (status != CAIRO_STATUS_SUCCESS) {
    error = file + ": " + cairo_status_to_string(status);
    return nullptr;
  }
  auto canvas = std::make_unique<CairoCanvas>(1, 1);
  canvas->adopt(std::move(impl));
  return canvas;
}

bool CairoCanvas::ok() const {
  return impl_->cr && cairo_status(impl_->cr.get()) == CAIRO_STATUS_SUCCESS;
}

int CairoCanvas::width() const {
  return cairo_image_surface_get_width(impl_->surface.get());
}
int CairoCanvas::height() const {
  // A band is addressed in its owner's pixels, and is as tall as it.
  return impl_->bandOf ? impl_->ownerHeight : impl_->rows();
}

void CairoCanvas::setClip(std::optional<Rect> pixels) {
  if (!pixels) {
    if (!ok()) return;
    impl_->copyBack();
    cairo_identity_matrix(impl_->cr.get());
    cairo_reset_clip(impl_->cr.get());
    return;
  }
  setClip(std::vector<Rect>{*pixels});
}

void CairoCanvas::setClip(const std::vector<Rect>& pixels) {
  if (!ok()) return;
  impl_->copyBack();
  cairo_t* cr = impl_->cr.get();
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  impl_->fallbackClip.clear();
  // Whole pixels of this surface, in its own rows.
  std::vector<Rect>& boxes = impl_->boxes;
  int top = impl_->rows(), bottom = 0;
  for (const Rect& p : pixels) {
    if (p.empty()) continue;
    const int left = std::max(0, static_cast<int>(std::floor(p.left)));
    const int t = std::max(0, static_cast<int>(std::floor(p.top)) - impl_->originY);
    const int right = std::min(width(), static_cast<int>(std::ceil(p.right)));
    const int b = std::min(impl_->rows(), static_cast<int>(std::ceil(p.bottom)) - impl_->originY);
    if (right <= left || b <= t) continue;
    boxes.push_back(Rect::of(left, t, right, b));
    top = std::min(top, t);
    bottom = std::max(bottom, b);
  }
  if (boxes.empty()) {
    cairo_rectangle(cr, 0, 0, 0, 0);
    cairo_clip(cr);
    return;
  }
  // A band's margin reaches into its neighbours' rows: nothing is read from there or copied
  // back, but the scan converter sees a surface that does not end at the band's edge.
  constexpr int kMargin = 2;
  const int firstRow = impl_->bandOf ? -impl_->originY : 0;
  const int lastRow = impl_->bandOf ? impl_->ownerHeight - impl_->originY : impl_->rows();
  const int partTop = std::max(firstRow, top - kMargin);
  const int partBottom = std::min(lastRow, bottom + kMargin);
  const int w = width(), h = partBottom - partTop;
  cairo_surface_t* s = impl_->surface.get();
  const cairo_format_t format = cairo_image_surface_get_format(s);
  const int partStride = cairo_format_stride_for_width(format, w);
  const std::size_t size = static_cast<std::size_t>(partStride) * h;
  std::vector<unsigned char>& scratch = impl_->scratch();
  if (scratch.size() < size) scratch.resize(size);
  // Inside the boxes the scratch takes the surface's pixels before anything is drawn over them
  // (not when a clear comes first, as it mostly does); nothing outside them is copied back.
  impl_->pixelsIn = false;
  impl_->part.reset(cairo_image_surface_create_for_data(scratch.data(), format, w, h, partStride));
  if (cairo_surface_status(impl_->part.get()) != CAIRO_STATUS_SUCCESS) {
    impl_->part.reset();
    for (const Rect& box : boxes) cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
    impl_->fallbackClip = std::move(boxes);
    boxes.clear();
    cairo_clip(cr);
    return;
  }
  impl_->partCr = drawingContext(impl_->part.get());
  impl_->partTop = partTop;
}

namespace {

// Paints the source set on `cr` over the whole of what is drawn into, or over the boxes of a
// clip: the rest of a scratch's rows is never copied back.
void paintInside(cairo_t* cr, const std::vector<Rect>* boxes, int partTop) {
  if (!boxes) return cairo_paint(cr);
  for (const Rect& box : *boxes) {
    cairo_rectangle(cr, box.left, box.top - partTop, box.width(), box.height());
  }
  cairo_fill(cr);
}

}  // namespace

void CairoCanvas::clear(Color color) {
  if (!ok()) return;
  cairo_t* cr = impl_->active();
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, channel(color.r), channel(color.g), channel(color.b));
  paintInside(cr, impl_->partCr ? &impl_->boxes : nullptr, impl_->partTop);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  impl_->pixelsIn = true;  // every pixel inside the clip is replaced
  impl_->recover();
}

void CairoCanvas::erase() {
  if (!ok()) return;
  cairo_t* cr = impl_->active();
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  paintInside(cr, impl_->partCr ? &impl_->boxes : nullptr, impl_->partTop);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  impl_->pixelsIn = true;
  impl_->recover();
}

std::unique_ptr<Canvas> CairoCanvas::makeLayer(int width, int height) {
  auto layer = std::make_unique<CairoCanvas>(width, height);
  if (!layer->ok()) return nullptr;
  return layer;
}

void CairoCanvas::composite(const Canvas& layer, int x, int y, const Rect& pixels, bool replace) {
  const auto* from = dynamic_cast<const CairoCanvas*>(&layer);
  if (!ok() || !from || impl_->partCr) return;
  // A surface of our own over the layer's pixels, so that bands on other threads never share
  // a Cairo object; the layer is not drawn into meanwhile.
  cairo_surface_t* s = from->impl_->surface.get();
  SurfacePtr source(cairo_image_surface_create_for_data(
      cairo_image_surface_get_data(s), cairo_image_surface_get_format(s),
      cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
      cairo_image_surface_get_stride(s)));
  cairo_t* cr = impl_->cr.get();
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
  cairo_set_source_surface(cr, source.get(), x, y - impl_->originY);
  cairo_rectangle(cr, pixels.left, pixels.top - impl_->originY, pixels.width(), pixels.height());
  cairo_fill(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgb(cr, 0, 0, 0);  // lets go of the layer's surface
}

void CairoCanvas::fillPath(const PathData& path, const Matrix& matrix, const Paint& paint,
                           FillRule rule) {
  if (!ok() || !usableMatrix(matrix)) return;
  const Matrix toActive = impl_->toActive(matrix);
  if (!withinExactRange(path, toActive, 0)) return skipped();
  impl_->bringPixelsIn();
  cairo_t* cr = impl_->active();
  const cairo_matrix_t m = toCairo(toActive);
  cairo_set_matrix(cr, &m);
  if (setSource(cr, paint, path)) {
    cairo_set_fill_rule(
        cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    std::unique_ptr<KeptOutline> passing;
    const FlatOutline& outline = keptOutline(path, matrix, nullptr, passing);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    fillInRows(outline, {toActive.e, toActive.f}, impl_->rowsDrawn(), LinesToCairo{cr});
    cairo_fill(cr);
  }
  impl_->recover();
}

void CairoCanvas::strokePath(const PathData& path, const Matrix& matrix, const Stroke& stroke) {
  if (!ok() || !usableMatrix(matrix) || !(stroke.width > 0)) return;
  const Matrix toActive = impl_->toActive(matrix);
  // Miter joins reach out by the miter limit times half the width, in the path's units.
  const double reach = stroke.width / 2 * std::max({stroke.miterLimit, M_SQRT2, 1.0}) *
                       std::sqrt(std::fabs(toActive.a * toActive.a + toActive.b * toActive.b +
                                           toActive.c * toActive.c + toActive.d * toActive.d));
  if (!withinExactRange(path, toActive, reach)) return skipped();
  impl_->bringPixelsIn();
  cairo_t* cr = impl_->active();
  const cairo_matrix_t m = toCairo(toActive);
  cairo_set_matrix(cr, &m);
  if (setSource(cr, stroke.paint, path)) {
    // Filled as one outline of pieces that all turn one way: overlaps are painted once.
    std::unique_ptr<KeptOutline> passing;
    const FlatOutline& outline = keptOutline(path, matrix, &stroke, passing);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    fillInRows(outline, {toActive.e, toActive.f}, impl_->rowsDrawn(), LinesToCairo{cr});
    cairo_fill(cr);
  }
  impl_->recover();
}

void CairoCanvas::skipped() {
  if (impl_->firstError.empty())
    impl_->firstError = "a shape lies beyond the coordinates drawn exactly";
}

const std::string& CairoCanvas::drawingError() const {
  return impl_->firstError;
}

Rgba CairoCanvas::pixel(int x, int y) const {
  cairo_surface_t* s = impl_->surface.get();
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {};
  cairo_surface_flush(s);
  const unsigned char* row =
      cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  const std::uint32_t word = reinterpret_cast<const std::uint32_t*>(row)[x];
  if (cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24) {
    return {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
            static_cast<std::uint8_t>(word), 255};
  }
  const unsigned a = word >> 24;
  if (a == 0) return {};
  auto unpremultiply = [a](unsigned c) {
    return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
  };
  return {unpremultiply((word >> 16) & 0xff), unpremultiply((word >> 8) & 0xff),
          unpremultiply(word & 0xff), static_cast<std::uint8_t>(a)};
}

const unsigned char* CairoCanvas::data() const {
  cairo_surface_flush(impl_->surface.get());
  return cairo_image_surface_get_data(impl_->surface.get());
}

int CairoCanvas::stride() const {
  return cairo_image_surface_get_stride(impl_->surface.get());
}

bool CairoCanvas::writePng(const std::string& file, std::string& error) const {
  cairo_surface_t* s = impl_->surface.get();
  cairo_surface_flush(s);
  // Opened without waiting: a FIFO nobody reads is refused instead of hanging the caller.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = file + ": " + (errno == ENXIO ? "a FIFO that nobody reads" : std::strerror(errno));
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct Sink {
    int fd;
    int error = 0;
  } sink{fd};
  auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    Sink& out = *static_cast<Sink*>(closure);
    while (length > 0) {
      const ssize_t n = ::write(out.fd, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        out.error = n < 0 ? errno : EIO;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      data += n;
      length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
  };
  const cairo_status_t status = cairo_surface_write_to_png_stream(s, write, &sink);
  const bool closed = ::close(fd) == 0;
  if (status != CAIRO_STATUS_SUCCESS || !closed) {
    error = file + ": " +
            (sink.error                       ? std::strerror(sink.error)
             : status != CAIRO_STATUS_SUCCESS ? cairo_status_to_string(status)
                                              : std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace platform
