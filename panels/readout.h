// The pointer readout: what a point of the picture says about the crystal.
//
// Conventions:
//  - Points are in projection units (x right, y up, primitive circle of radius 100) unless a
//    name says twips.
//  - Directions are unit vectors in the view frame of the last cycle (first component along
//    the viewing axis, second up, third right on the picture, the in-plane turn applied): the
//    frame of pole_vx … and of the rotated axes reciprocal_axes and direct_axes.
//  - Angles are degrees.
//  - Index triples are scaled by a positive factor so that the largest magnitude is 1: they
//    name the direction itself, not its opposite.
#pragma once

#include "geometry/cell.h"
#include "geometry/holder.h"
#include "geometry/projection.h"
#include "render/output_mapping.h" // picture_twips, picture_point
#include "state/projection_state.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamsel {

/// Angle (degrees, 0 … 180) between two directions of any length; 0 when either is zero.
double angle_between(const Vec3& a, const Vec3& b);

/// The plane (h k l) whose normal is `d`: h = d·a, k = d·b, l = d·c on the rotated direct axes.
Vec3 plane_indices(const ProjectionState& st, const Vec3& d);
/// The lattice direction [u v w] along `d`: u = d·a*, v = d·b*, w = d·c* on the rotated
/// reciprocal axes (a*·a = 1).
Vec3 direction_indices(const ProjectionState& st, const Vec3& d);
/// `v` divided by its largest magnitude; zero stays zero.
Vec3 scaled_to_largest(const Vec3& v);

struct NearestPole {
    int h = 0, k = 0, l = 0;
    double angle = 0; ///< from the direction read (degrees)
    /// A mark of the user's own (it wins a tie): its indices (h, k, l then hold them rounded),
    /// and whether they name a direction rather than a plane.
    std::optional<Vec3> user;
    bool user_direction = false;
};

/// What one point of the picture reads.
struct PointReading {
    double x = 0, y = 0; ///< the point read (projection units)
    bool inside = false; ///< a projection stands and the point lies in the primitive circle;
                         ///< nothing below is filled otherwise
    Vec3 direction{};    ///< unit, view frame
    Vec3 plane{};        ///< (h k l) of the direction, largest magnitude 1
    Vec3 axis{};         ///< [u v w] of the direction, largest magnitude 1
    double angle_from_centre = 0;
    /// The smallest whole (h k l), [u v w] of a lattice plane, direction within 0.05° of the
    /// direction read, when one has indices of at most 12.
    std::optional<Vec3> whole_plane, whole_axis;
    std::optional<NearestPole> nearest; ///< among the plane poles drawn and the user's marks
    std::optional<Vec3> pick;           ///< the picked direction while a pick mark stands
    std::optional<double> angle_from_pick;
    /// [u v w] of the zone through the picked direction and this one (pick × direction,
    /// largest magnitude 1); none when the two coincide or are opposite.
    std::optional<Vec3> zone_axis;
    std::optional<Vec3> zone_normal; ///< the same axis as a unit vector in the view frame
    /// The lattice is hexagonal: the text writes four indices, (h k i l) and [u v t w].
    bool four_indices = false;
    /// While the holder is shown: the tilts that bring the direction to the beam, and whether
    /// the second is θ (a tilt-rotation holder) rather than β.
    std::optional<TiltAnswer> holder_tilts;
    bool tilt_rotation = false;
};

/// Reads the point (x, y) of the projection in force (after calc_stereo), with the pick while
/// one stands on the picture (st.pick).
PointReading read_point(const ProjectionState& st, double x, double y);

/// The point the window reads for a pointer at (x, y) twips on the picture box, in projection
/// units: the stored point of a labelled (low-index) plane pole whose mark lies within
/// `radius` twips of the pointer, the nearest such, so that hovering over a mark reads the pole
/// itself; else the pointer's own point. Nothing when picture_map_diameter gives the picture no
/// scale.
std::optional<std::pair<double, double>> hover_point(const ProjectionState& st, double x_twips,
                                                     double y_twips, double radius_twips);

enum class IndexForm { Plane, Direction };
/// "(1 1 1)" or "[1 -1 0]": each index rounded to hundredths and written as the boxes write
/// numbers. The one place index triples become text. With `four_indices` the triple is written
/// in Miller–Bravais form, (h k i l) with i = −(h + k) or [u v t w] with u = (2U − V)/3,
/// v = (2V − U)/3, t = −(u + v), w = W, scaled by a positive factor so that its largest
/// magnitude is 1 unless all four are whole numbers already.
std::string index_text(const Vec3& v, IndexForm form, bool four_indices = false);

/// The whole indices v (v holds whole numbers) as they are written: three, or in Miller–Bravais
/// form with `four_indices` ((h k i l), or the smallest whole [u v t w] of a direction).
std::vector<long long> whole_indices_written(const Vec3& v, IndexForm form, bool four_indices);

/// "(1 1 -2 0)" or "[1 1 -2 3]": whole indices as plain integers (v holds whole numbers), in
/// Miller–Bravais form with `four_indices` (the direction as its smallest whole [u v t w]).
std::string whole_index_text(const Vec3& v, IndexForm form, bool four_indices = false);

/// The fields of the readout in reading order: 面 (h k l), 方向 [u v w] where the lattice makes
/// it differ, 中心から (the angle from the centre); then 最近接 (the nearest pole and its angle),
/// and while a pick stands 指定点から (the angle from it) and 晶帯軸 (their zone axis); while the
/// holder is shown, 傾斜 α … β … (θ on a tilt-rotation holder), with 範囲外 beyond its limits.
/// `first_line` fields make the first line. No fields when the point is not inside.
struct ReadoutFields {
    std::vector<std::string> fields;
    std::size_t first_line = 0;
};
ReadoutFields readout_fields(const PointReading& r);

/// The readout as the window shows it: the fields on two lines, two spaces between fields.
/// Both empty when the point is not inside.
std::array<std::string, 2> readout_lines(const PointReading& r);
/// All fields as one line of text (for the clipboard and the tooltip).
std::string readout_line(const PointReading& r);

/// The two lines fitted to `room` as `width` measures a text: the usual break where both lines
/// fit, else the break nearest it where both fit; else each line of the usual break cut at a
/// field boundary, " …" marking the cut (`cut` is then true: the whole text is readout_line).
/// A field is never split.
struct FittedReadout {
    std::array<std::string, 2> lines;
    bool cut = false;
};
FittedReadout fit_readout(const PointReading& r,
                          const std::function<double(const std::string&)>& width, double room);

/// The zone (great circle) with unit axis `normal` traced on the picture box: points in twips
/// (y down) along the part inside the primitive circle, `segments` + 1 points from rim to rim
/// (a closed circle when the zone is the primitive circle). Empty when picture_map_diameter gives
/// no picture or the normal is not a direction.
std::vector<std::pair<double, double>> zone_trace_twips(const ProjectionState& st,
                                                        const Vec3& normal, int segments = 90);

} // namespace tamsel
