#include "render/output_mapping.h"

#include "state/surface.h"

#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

// The scale as a divisor: false when it cannot be one.
bool usable_divisor(double scale) {
    return std::isfinite(scale) && scale > 0;
}

} // namespace

double Mapping::unit_x(double twips) const {
    if (!usable_divisor(twips_per_unit))
        return 0;
    return (twips - centre_x) / twips_per_unit;
}

double Mapping::unit_y(double twips) const {
    if (!usable_divisor(twips_per_unit))
        return 0;
    return (centre_y - twips) / twips_per_unit;
}

Mapping picture_mapping(double map_d) {
    return {OutputTarget::Picture, kScreenCentreX, kScreenCentreY, kPictureScale * map_d};
}

Mapping page_mapping(const ProjectionState& st) {
    return {OutputTarget::Page, st.page_centre_x, st.page_centre_y, kPageScale * st.map_diameter};
}

double 座標変換x(const Mapping& m, double x) {
    return m.x(x);
}

double 座標変換y(const Mapping& m, double y) {
    return m.y(y);
}

double 座標変換r(const Mapping& m, double r) {
    return m.r(r);
}

double 逆座標変換x(const ProjectionState& st, double x) {
    return picture_mapping(st.map_diameter).unit_x(x);
}

double 逆座標変換y(const ProjectionState& st, double y) {
    return picture_mapping(st.map_diameter).unit_y(y);
}

std::pair<double, double> picture_twips(const ProjectionState& st, double x, double y) {
    const Mapping m = picture_mapping(st.picture_map_diameter);
    return {m.x(x), m.y(y)};
}

std::pair<double, double> picture_point(const ProjectionState& st, double x_twips, double y_twips) {
    const Mapping m = picture_mapping(st.picture_map_diameter);
    return {m.unit_x(x_twips), m.unit_y(y_twips)};
}

void draw_minor_arc(Surface& surface, double cx, double cy, double r, double s, double e) {
    for (double v : {cx, cy, r, s, e})
        if (!std::isfinite(v))
            return;
    constexpr double pi = std::numbers::pi;
    // The surface runs counterclockwise from the first angle to the second, through 0 when the
    // first is larger: of the two orders, take the one that covers at most a half circle.
    if (s < e) {
        if (e - s < pi)
            surface.arc(cx, cy, r, s, e);
        else
            surface.arc(cx, cy, r, e, s);
    } else {
        if (s - e >= pi)
            surface.arc(cx, cy, r, s, e);
        else
            surface.arc(cx, cy, r, e, s);
    }
}

} // namespace tamsel
