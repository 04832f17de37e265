/*
 * Shapes are added to the current cairo path first, and a fill function then colours them and uses
 * the path up, so a shape to be filled and stroked must be built again. The paint functions ignore
 * the path and leave it in place. Gradients come from linear or radial and belong to the caller
 * until fill_with or paint_with takes them.
 */
#include "common/draw.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void rect(cairo_t* cr, double x, double y, double w, double h) { cairo_rectangle(cr, x, y, w, h); }

void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // A radius of 5 on a 10 by 4 box becomes 2, so opposite corners never overlap.
  r = std::min({r, w / 2, h / 2});
  // Without a new sub-path, cairo_arc would draw a line from the current point to the first
  // corner.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void polyline(cairo_t* cr, std::initializer_list<Point> points) {
  bool first = true;
  for (const Point& p : points) {
    if (first) cairo_move_to(cr, p.x, p.y);
    else cairo_line_to(cr, p.x, p.y);
    first = false;
  }
}

void polygon(cairo_t* cr, std::initializer_list<Point> points) {
  polyline(cr, points);
  cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // The path keeps its shape after the restore, so a later stroke has an even width. Neither
  // radius may be 0, because cairo rejects such a scale.
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void fill_rgb(cairo_t* cr, double r, double g, double b) {
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
}

void fill_rgba(cairo_t* cr, double r, double g, double b, double a) {
  cairo_set_source_rgba(cr, r, g, b, a);
  cairo_fill(cr);
}

void paint_rgb(cairo_t* cr, double r, double g, double b) {
  cairo_set_source_rgb(cr, r, g, b);
  cairo_paint(cr);
}

void add_stops(cairo_pattern_t* pattern, Stops stops) {
  for (const Stop& s : stops) cairo_pattern_add_color_stop_rgba(pattern, s.at, s.r, s.g, s.b, s.a);
}

cairo_pattern_t* linear(double x0, double y0, double x1, double y1, Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  add_stops(p, stops);
  return p;
}

cairo_pattern_t* radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, Stops stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx0, cy0, r0, cx1, cy1, r1);
  add_stops(p, stops);
  return p;
}

void fill_with(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
}

void paint_with(cairo_t* cr, cairo_pattern_t* pattern) {
  cairo_set_source(cr, pattern);
  cairo_paint(cr);
  cairo_pattern_destroy(pattern);
}

}  // namespace assetgen
