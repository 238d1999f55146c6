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
// Every procedure takes the record by reference and keeps nothing of its own. Values without a
// start-up value hold 0 until their writer runs.
#pragma once

#include "crystal/atom_site.h"
#include "crystal/cell.h"
#include "crystal/symmetry.h"
#include "state/holder_state.h"
#include "state/kikuchi_state.h"
#include "state/projection_kind.h"
#include "state/slip_state.h"
#include "state/user_entries.h"
#include "state/vectors.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamsel {

class Surface;
struct ShownFamilies;
struct KikuchiReflections;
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
    // --- The crystal ---------------------------------------------------------------------------
    crystal::Cell cell; ///< the six lattice constants in force (cubic, a = 1, at start-up)
    /// The space group given for the cell; none: the holohedry of the cell's metric.
    std::optional<crystal::Symmetry> space_group;
    int index_bound = 1; ///< families from every index triple within −bound … bound (1 … 6)
    bool absences =
        false; ///< planes absent in the space group shown at their first allowed multiple
    /// The crystal's name when it came from a file, the file and its data block; empty otherwise.
    std::string crystal_name, crystal_file, crystal_block;
    /// The atoms of the crystal's file (its asymmetric unit), while the crystal stays named;
    /// none for a crystal typed in.
    std::vector<crystal::AtomSite> atoms;

    // --- The orientation: the plane at the centre and the in-plane turn ------------------------
    double centre_h = 1, centre_k = 0, centre_l = 0; ///< Miller indices of the plane at the centre
    /// cos and sin of the in-plane turn (counterclockwise); a unit pair.
    double turn_cos = 1, turn_sin = 0;
    /// The rotation of the last cycle from the crystal's Cartesian frame to the view frame
    /// (geometry/axes.h): row 0 is the unit vector opposite to the normal of the centre's plane.
    ViewMatrix view_matrix{};

    // --- Crystal axes of the last cycle, in the view frame -------------------------------------
    // (the cell's own axes are a value made from `cell` by make_unit_cell, geometry/cell.h)
    /// a*, b*, c* in the view frame, after the in-plane turn: reciprocal_axes[0] is a*.
    CellAxes reciprocal_axes{};
    /// a, b, c in the view frame, after the in-plane turn.
    CellAxes direct_axes{};

    // --- Enumeration bounds and tables --------------------------------------------------------
    std::int16_t walk_bound = 3; ///< index bound of the walk over index triples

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

    // --- The microscope's holder ----------------------------------------------------------------
    HolderState holder; ///< not shown at start-up

    // --- Slip systems and their Schmid factors -------------------------------------------------
    SlipState slip; ///< not shown at start-up
    // --- Kikuchi bands ---------------------------------------------------------------------------
    KikuchiState kikuchi; ///< not shown at start-up
    /// The reflections of the bands for the crystal and limits in force, made again when one of
    /// them changes (cycle/kikuchi_figure.h); none until the bands are first shown.
    std::shared_ptr<const KikuchiReflections> kikuchi_reflections;

    // --- Drawing and output ---------------------------------------------------------------------
    /// How directions go onto the plane: stereographic (the Wulff net) from start-up, or equal
    /// area (the Schmidt net).
    ProjectionKind projection = ProjectionKind::Stereographic;
    double map_diameter = 20; ///< map diameter (cm, the box Map径); never above 20
    /// The map diameter of the picture as it stands: map_diameter at the last cycle. The pointer
    /// and a pick read the picture at this scale until the next cycle draws it at map_diameter.
    double picture_map_diameter = 20;
    bool projection_stands = false; ///< true once a projection has been computed; never reset
    /// The plane at the centre of the projection in force: centre_h, centre_k, centre_l at the
    /// last cycle. A later redraw goes back to it when the indices in force give no direction.
    std::array<double, 3> drawn_centre{1, 0, 0};
    int wulff_shown = 0; ///< 1 while the Wulff net is switched on
    /// Negative indices of the labels written with a bar over their digits (1̄ 1 0) instead of
    /// a minus sign; off at start-up.
    bool overbar = false;
    double thick_interval = 10, thin_interval = 2; ///< net spacing (degrees, whole numbers)
    double thick_width = 3, thin_width = 1;        ///< printer pen widths
    double thick_color = 0, thin_color = 0;        ///< palette indices 0 … 15
    double thick_style = 0, thin_style = 0;        ///< line-type indices 0 … 6
    double limit_r = 15000; ///< largest output radius (twips) drawn as one arc
    double page_centre_x = 5700, page_centre_y = 7000; ///< projection centre on the page (twips)

    // --- The mouse pick --------------------------------------------------------------------------
    double picked_x = 0, picked_y = 0; ///< last picked point (projection units)
    bool pick_waits_for_top = false;   ///< true from a pick until ▲ turns it to the top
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
