// Curves of the projection that are not circles (the equal-area projection's great and small
// circles), drawn as polylines fine enough to pass for the curve itself on the target.
#pragma once

#include "geometry/projection.h"
#include "render/output_mapping.h"

#include <array>
#include <functional>

namespace tamsel {

class Surface;

/// The largest distance (twips) between a traced curve and the straight lines that draw it:
/// a tenth of a pixel on the picture, a hundredth of a millimetre on the page.
double curve_tolerance(const Mapping& map);

/// A curve in projection units (x right, y up) for a parameter t.
using PlaneCurve = std::function<PlaneXY(double t)>;

/// Draws the curve for t from t0 to t1 on `surface` through `map` as consecutive straight lines
/// (Surface::line), each piece halved until the curve's point half-way along it lies within
/// curve_tolerance(map) of its chord. A piece whose ends or middle are not finite is left out.
void draw_traced_curve(Surface& surface, const Mapping& map, const PlaneCurve& curve, double t0,
                       double t1);

/// The near half of the great circle with normal `normal` (view frame, any length): its
/// projection from rim to rim, starting at the end (−n_y, n_z)·100/|(n_y, n_z)| in projection
/// units (x right, y up). False (nothing drawn) when the normal is no direction or is the
/// viewing axis itself (that great circle is the primitive circle).
bool draw_great_circle(Surface& surface, const Mapping& map, const std::array<double, 3>& normal,
                       ProjectionKind kind);

} // namespace tamsel
