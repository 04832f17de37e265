// The cairo steps every drawing of the generator shares: paths for
// rectangles, polygons and ellipses, flat fills, and gradients given as a
// list of colour stops.
#pragma once

#include <cairo.h>

#include <initializer_list>

namespace assetgen {

struct Point {
  double x, y;
};

// Paths, added to the current one.
void rect(cairo_t* cr, double x, double y, double w, double h);
// Its corners rounded to radius r (at most half the shorter side).
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r);
// Straight edges through the points in turn, closed back to the first.
void polygon(cairo_t* cr, std::initializer_list<Point> points);
// The same left open, to be stroked.
void polyline(cairo_t* cr, std::initializer_list<Point> points);
// An ellipse of radii (rx, ry) round (cx, cy).
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);

// Fills the current path with a colour, opaque or not.
void fill_rgb(cairo_t* cr, double r, double g, double b);
void fill_rgba(cairo_t* cr, double r, double g, double b, double a);
// Covers the whole clip with an opaque colour.
void paint_rgb(cairo_t* cr, double r, double g, double b);

// A colour along a gradient: `at` runs from 0 at its start to 1 at its end.
struct Stop {
  double at, r, g, b, a = 1.0;
};
using Stops = std::initializer_list<Stop>;

// Gradients from (x0, y0) to (x1, y1), or from one circle to another.
cairo_pattern_t* linear(double x0, double y0, double x1, double y1, Stops stops);
cairo_pattern_t* radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1, Stops stops);
void add_stops(cairo_pattern_t* pattern, Stops stops);
// Fills the current path with `pattern`, or paints it over the whole clip;
// either way the pattern is freed.
void fill_with(cairo_t* cr, cairo_pattern_t* pattern);
void paint_with(cairo_t* cr, cairo_pattern_t* pattern);

}  // namespace assetgen
