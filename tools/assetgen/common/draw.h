// The cairo steps every drawing of the generator shares: paths for
// rectangles, polygons and ellipses, and flat fills.
#pragma once

#include <cairo.h>

#include <initializer_list>

namespace assetgen {

struct Point {
  double x, y;
};

// Paths, added to the current one.
void rect(cairo_t* cr, double x, double y, double w, double h);
// Straight edges through the points in turn, closed back to the first.
void polygon(cairo_t* cr, std::initializer_list<Point> points);
// An ellipse of radii (rx, ry) round (cx, cy).
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with an opaque colour.
void fill_rgb(cairo_t* cr, double r, double g, double b);

}  // namespace assetgen
