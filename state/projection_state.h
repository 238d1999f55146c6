// The one record of every window-level value of Tamsel.
//
// Conventions used throughout the program:
//  - Lattice angles and Wulff-net angles are degrees; arc angles are radians, 0 pointing
//    right and counterclockwise with y upward.
//  - Projection coordinates: origin at the centre of the primitive circle, x right, y up,
//    primitive circle of radius 100.
//  - Output coordinates: twips (1/1440 inch), x right, y down.
//  - View frame: first component along the viewing axis (projection centre towards its
//    negative end), second upward, third rightward on the picture.
//
// Every procedure takes the record by reference and keeps nothing of its own. Fields keep the
// names the crystallographic procedures use for them. Values without a start-up value hold 0
// until their writer runs.
#pragma once

#include "crystal/symmetry.h"
#include "state/projection_kind.h"
#include "state/user_entries.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {

class Surface;
struct ShownFamilies;
struct UserFigure;

/// Capacity of the pole and zone-axis tables: slots 0 … 4999 are filled, slot 5000 exists.
inline constexpr int kTableCapacity = 5000;
inline constexpr int kTableSlots = kTableCapacity + 1;
/// zone_list has rows 0 … 50 and columns 0 … 500.
inline constexpr int kZoneRows = 51;
inline constexpr int kZoneColumns = 501;

/// A pick that stands on the picture: what a click on it picked, until the picture is redrawn.
/// The step of the arrow buttons at start-up (degrees).
inline constexpr double kArrowStepDegrees = 5;

struct Pick {
    double x = 0, y = 0;   ///< the picked point (projection units, x right, y up)
    bool zone_axis = true; ///< a low-index zone axis (marked by a ring), else the clicked point
                           ///< itself (marked by a dotted radius through it)
};

/// The centre of the primitive circle on the picture box (twips from its top-left corner).
inline constexpr double kScreenCentreX = 4500;
inline constexpr double kScreenCentreY = 4050;

struct ProjectionState {
    // --- Lattice (cubic, fixed) -------------------------------------------------------------
    double at = 1, bt = 1, ct = 1;               ///< lattice constants a, b, c
    double alphat = 90, betat = 90, gammat = 90; ///< interaxial angles (degrees)

    // --- The crystal's symmetry and the families shown ----------------------------------------
    /// The space group given for the cell; none: the holohedry of the cell's metric.
    std::optional<crystal::Symmetry> space_group;
    int index_bound = 1; ///< families from every index triple within −bound … bound (1 … 6)
    bool absences =
        false; ///< planes absent in the space group shown at their first allowed multiple
    /// The crystal's name when it came from a file, the file and its data block; empty otherwise.
    std::string crystal_name, crystal_file, crystal_block;

    // --- Projection direction, view and in-plane turn ---------------------------------------
    double ht = 1, kt = 0, lt = 0;       ///< Miller indices of the direction at the centre
    double SL1 = 0, SL2 = 0, SL3 = 0;    ///< negated unit vector of the projection direction
    double CS11 = 0, CS12 = 0, CS13 = 0; ///< view matrix, row 1 (= SL)
    double CS21 = 0, CS22 = 0, CS23 = 0; ///< view matrix, row 2
    double CS31 = 0, CS32 = 0, CS33 = 0; ///< view matrix, row 3
    double Coss = 1, Sins = 0; ///< cos and sin of the in-plane turn (counterclockwise); unit pair

    // --- Crystal axes of the last cycle, in the view frame -------------------------------------
    // (the cell itself is a value made from at … gammat by make_unit_cell, geometry/cell.h)
    // Reciprocal axes in the view frame, after the in-plane turn.
    double xatt = 0, yatt = 0, zatt = 0;
    double xbtt = 0, ybtt = 0, zbtt = 0;
    double xctt = 0, yctt = 0, zctt = 0;
    // Direct axes in the view frame, after the in-plane turn.
    double z_xatt = 0, z_yatt = 0, z_zatt = 0;
    double z_xbtt = 0, z_ybtt = 0, z_zbtt = 0;
    double z_xctt = 0, z_yctt = 0, z_zctt = 0;

    // --- Enumeration bounds and tables --------------------------------------------------------
    std::int16_t skr = 3; ///< index bound of the walk over index triples
    double skr1 = 3;      ///< length factor of the lattice-length filter

    std::array<double, kTableSlots> pole_x{}, pole_y{};
    std::array<int, kTableSlots> pole_h{}, pole_k{}, pole_l{};
    std::array<double, kTableSlots> pole_vx{}, pole_vy{}, pole_vz{};
    /// The family (in `families`) a pole is shown as a member of, or −1: not drawn.
    std::array<int, kTableSlots> pole_family{};
    int n_poles = 0;

    std::array<double, kTableSlots> axis_x{}, axis_y{};
    std::array<int, kTableSlots> axis_u{}, axis_v{}, axis_w{};
    std::array<double, kTableSlots> axis_vx{}, axis_vy{}, axis_vz{};
    /// The family an axis is shown as a member of, or −1; and whether its zone circle is drawn.
    std::array<int, kTableSlots> axis_family{};
    std::array<bool, kTableSlots> axis_zone{};
    int n_axes = 0;
    /// The families of the last cycle's crystal (symmetry, index bound, absences), made again
    /// when one of them changes (poles/families.h).
    std::shared_ptr<const ShownFamilies> families;

    /// zone_list[row][column]: row 0 the zone-axis table index, row 1 the construction pole
    /// (or −1), rows 2 … 50 the plane poles on the zone.
    std::array<std::array<int, kZoneColumns>, kZoneRows> zone_list{};
    int n_zone_list = 0;

    // --- The user's own entries -------------------------------------------------------------
    /// Planes, directions, traces and cones the user put on the projection, in crystal indices:
    /// they turn with the crystal and go when a new crystal is set (panels/user_entries.h).
    std::vector<UserEntry> user_entries;
    /// Where the entries lie in the view of the last cycle (poles/user_figure.h); none before it.
    std::shared_ptr<const UserFigure> user_figure;

    // --- Drawing and output ---------------------------------------------------------------------
    /// How directions go onto the plane: stereographic (the Wulff net) from start-up, or equal
    /// area (the Schmidt net).
    ProjectionKind projection = ProjectionKind::Stereographic;
    double MapD = 20; ///< map diameter (cm); never above 20
    /// The map diameter of the picture as it stands: MapD at the last cycle. The pointer and a
    /// pick read the picture at this scale until the next cycle draws it at MapD.
    double picture_MapD = 20;
    int fincalc = 0;     ///< 1 once a projection has been computed; never reset
    int wulff_shown = 0; ///< 1 while the Wulff net is switched on
    double thick_interval = 10, thin_interval = 2; ///< net spacing (degrees, whole numbers)
    double thick_width = 3, thin_width = 1;        ///< printer pen widths
    double thick_color = 0, thin_color = 0;        ///< palette indices 0 … 15
    double thick_style = 0, thin_style = 0;        ///< line-type indices 0 … 6
    double limit_r = 15000;                  ///< largest output radius (twips) drawn as one arc
    double pr_cnt_x = 5700, pr_cnt_y = 7000; ///< projection centre on the page (twips)

    // --- Spin bars and the mouse pick -----------------------------------------------------------
    std::int16_t LastVs1 = 0, LastVs2 = 0, LastVs3 = 0;
    std::int16_t LastVs4 = 0, LastVs5 = 0, LastVs6 = 0, LastVs7 = 0;
    std::int16_t LastVs8 = 0, LastVs9 = 0, LastVs10 = 0, LastVs11 = 0;
    double pointedPx = 0, pointedPy = 0; ///< last picked point (projection units)
    int fMouseDown = 0;                  ///< 1 from a pick until ▲ turns it to the top
    /// The pick whose mark stands on the picture: set by a pick, cleared by every redraw (the
    /// cycle). The mark on the picture and the pointer readout both read it.
    std::optional<Pick> pick;
    /// The turn of one arrow press (degrees, 0.1 … 90). At kArrowStepDegrees the arrows take
    /// their tilt of arctan 0.0875 with the indices held to hundredths; at any other step they
    /// turn the crystal by exactly that angle.
    double arrow_degrees = kArrowStepDegrees;

    // --- The surfaces the procedures draw on (owned elsewhere) ---------------------------------
    Surface* picture = nullptr;        ///< PictureStereo
    Surface* window_surface = nullptr; ///< the main window's own surface
};

} // namespace tamsel
