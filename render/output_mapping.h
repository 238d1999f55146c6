// The output mapping: projection units (x right, y up, primitive circle of radius 100) to
// twips (x right, y down) of the picture box or of the printed page, and back.
//
// Picture box: centre (4500, 4050), 2·map_diameter twips per projection unit.
// Page: centre (page_centre_x, page_centre_y), 2.81·map_diameter twips per unit.
#pragma once

#include "state/projection_state.h"

#include <utility>

namespace tamsel {

class Surface;

/// Twips per pixel at the reference 96 dots per inch (1440 twips per inch).
inline constexpr double kTwipsPerPixel = 15;
/// Twips per projection unit and per cm of the map diameter on the picture box.
inline constexpr double kPictureScale = 2;
/// Twips per projection unit and per cm of the map diameter on the printed page.
inline constexpr double kPageScale = 2.81;

/// What a mapping draws for: the pens of the net differ between the screen and paper.
enum class OutputTarget { Picture, Page };

struct Mapping {
    OutputTarget target = OutputTarget::Picture;
    double centre_x = kScreenCentreX, centre_y = kScreenCentreY; ///< twips
    double twips_per_unit = 40;

    double x(double units) const { return centre_x + twips_per_unit * units; }
    double y(double units) const { return centre_y - twips_per_unit * units; }
    double r(double units) const { return twips_per_unit * units; }
    /// Twips back to projection units; 0 when the mapping has no scale (map diameter not above 0).
    double unit_x(double twips) const;
    double unit_y(double twips) const;
};

/// The picture box at map diameter `map_d` (cm).
Mapping picture_mapping(double map_d);
/// The printed page of the state: centre (page_centre_x, page_centre_y), its map diameter.
Mapping page_mapping(const ProjectionState& st);

/// Projection x → output x.
double 座標変換x(const Mapping& m, double x);
/// Projection y → output y.
double 座標変換y(const Mapping& m, double y);
/// Projection length → output length.
double 座標変換r(const Mapping& m, double r);
/// Picture twips → projection units. 0 when the map diameter is not above 0.
double 逆座標変換x(const ProjectionState& st, double x);
double 逆座標変換y(const ProjectionState& st, double y);

/// Where a point in projection units lies on the picture box (twips): on the picture as it
/// stands, drawn at picture_map_diameter (map_diameter may have changed since).
std::pair<double, double> picture_twips(const ProjectionState& st, double x, double y);
/// The inverse: the point of the projection (projection units) under (x, y) twips of the
/// picture as it stands; (0, 0) when picture_map_diameter gives the picture no scale.
std::pair<double, double> picture_point(const ProjectionState& st, double x_twips, double y_twips);

/// Draws on `surface` the shorter arc (at most a half circle) between angles s and e of the
/// circle with output centre (cx, cy) and output radius r. Nothing when a value is not finite.
void draw_minor_arc(Surface& surface, double cx, double cy, double r, double s, double e);

} // namespace tamsel
