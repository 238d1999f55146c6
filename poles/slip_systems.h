// Slip systems and their Schmid factors under a load, and the traces of their planes on a
// surface: values in, values out (nothing here reads the record or draws).
//
// Conventions.
//  - A slip system is a plane (h k l) and a direction [u v w] lying in it, in the cell's own
//    indices (a hexagonal cell's four Miller–Bravais indices converted: (h k i l) → (h k l),
//    [U V T W] → [U − T, V − T, W]). Both are kept as their smallest whole numbers. ±(h k l)
//    and ±[u v w] are one system: a set holds each system once.
//  - Angles use the crystal's metric: the plane's normal is h·a* + k·b* + l·c*, the direction
//    u·a + v·b + w·c, the load [u v w] likewise a direction of the lattice.
//  - The Schmid factor m = cos φ · cos λ, φ the angle between the load and the plane's normal, λ
//    between the load and the slip direction (Schmid & Boas, "Kristallplastizität", 1935). A
//    row writes the plane and the direction with the signs that face the load (cos φ ≥ 0,
//    cos λ ≥ 0): m ≥ 0, 0° ≤ φ, λ ≤ 90°. For the cube under [1 2 3]: (−1 1 1)[1 0 1] has
//    cos φ = 4/√42, cos λ = 4/√28, m = 0.4666.
//  - A plane's trace on a surface (h k l)_s is the line where they meet, along s × n (s and n
//    the normals). Its angle is read in the surface seen from outside (from the tip of s):
//    from the reference direction (the screen's x, right, projected onto the surface),
//    counterclockwise, in [0°, 180°) (a trace has no sense). On the projection's plane this is
//    the angle from the screen's x as the picture shows it. For the cube seen along [0 0 1]
//    with [1 0 0] to the right: (1 1 1) at 135°, (−1 1 1) at 45°.
#pragma once

#include "crystal/symmetry.h"
#include "geometry/cell.h"
#include "state/slip_state.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tamsel {

/// A named set: its name on the command line, its family as a user reads it, and whether it
/// belongs to a hexagonal cell.
struct SlipSetInfo {
    SlipSet set;
    std::string_view name;   ///< "fcc", "hcp-basal"
    std::string_view family; ///< "{1 1 1}<1 1 0>"
    bool hexagonal = false;
};

/// Every named set, in the order of SlipSet.
std::span<const SlipSetInfo> slip_sets();
const SlipSetInfo& slip_set_info(SlipSet set);

/// The sets a name stands for: "fcc", "bcc", "bcc112", "hcp" (the four hexagonal sets),
/// "hcp-basal", "hcp-prismatic", "hcp-pyramidal-a", "hcp-pyramidal-ca". Empty for an unknown
/// name.
std::vector<SlipSet> slip_sets_named(std::string_view name);

/// The systems of a named set: the orbit of its first system under the set's own symmetry
/// (m-3m for the cubic sets, 6/mmm for the hexagonal ones), or under `crystal` (its Laue class)
/// when one is given. Each system once.
std::vector<SlipSystem> slip_set_systems(SlipSet set, const crystal::Symmetry* crystal = nullptr);

/// Why a typed system or a slip input is refused.
enum class SlipProblem {
    Syntax,       ///< not "(h k l)[u v w]" of whole numbers
    LargeIndex,   ///< an index beyond ±kLargestSlipIndex
    NoPlane,      ///< (0 0 0)
    NoDirection,  ///< [0 0 0]
    NotInPlane,   ///< h·u + k·v + l·w ≠ 0
    FourIndices,  ///< i ≠ −(h + k) or t ≠ −(u + v)
    NotHexagonal, ///< four indices on a cell that is not hexagonal
    UnknownSet,   ///< a name that is no set
    NoLoad,       ///< the load gives no direction
    NoSurface,    ///< the surface gives no plane
    NoPick,       ///< the load from a pick, and no pick stands
    TooMany,      ///< more than kMostSlipSystems systems
    NoProjection, ///< no projection stands yet to read the load and the surface on
};

/// The largest magnitude of a typed index.
inline constexpr int kLargestSlipIndex = 99;
/// The most systems a table holds (sets and typed together).
inline constexpr std::size_t kMostSlipSystems = 500;

/// A refusal and the text it quotes (the system as typed, or h·u + k·v + l·w).
struct SlipRefusal {
    SlipProblem problem = SlipProblem::Syntax;
    std::string detail;
};

/// One line for the user: in English (tamsel-render) and in Japanese (the window).
std::string slip_refusal_english(const SlipRefusal& r);
std::string slip_refusal_japanese(const SlipRefusal& r);

/// A typed system: "(h k l)[u v w]" (spaces or commas between the indices, or one digit each
/// without them: "(111)[-101]"), or with four indices on a hexagonal cell, "(h k i l)[u v t w]".
/// The plane and the direction are brought to their smallest whole numbers.
std::variant<SlipSystem, SlipRefusal> parse_slip_system(std::string_view text, bool hexagonal);

/// Nothing when the system is one: a plane, a direction, and the direction in the plane.
std::optional<SlipRefusal> slip_system_problem(const SlipSystem& s);

/// The systems asked for by `slip`: its sets' (under `crystal` when slip.crystal_symmetry), then
/// the typed ones, each system once.
std::vector<SlipSystem> slip_systems_of(const SlipState& slip, const crystal::Symmetry& crystal);

/// "(-1 1 1)[1 0 1]", four indices each on a hexagonal cell: "(0 0 0 1)[2 -1 -1 0]".
std::string slip_system_text(bool hexagonal, const SlipSystem& s);

/// One row of the table.
struct SchmidRow {
    SlipSystem system;                 ///< with the signs that face the load
    double m = 0;                      ///< cos φ · cos λ, 0 … 0.5
    double phi = 0;                    ///< degrees, 0 … 90
    double lambda = 0;                 ///< degrees, 0 … 90
    int rank = 1;                      ///< 1 for the highest m, 2 for the next distinct value, …
    bool trace = false;                ///< the plane meets the surface (it is not parallel to it)
    double trace_angle = 0;            ///< degrees, 0 ≤ angle < 180
    std::array<double, 3> trace_uvw{}; ///< the trace as [u v w], largest magnitude 1
};

/// The surface whose traces are read and the screen's axes that give their angles, in the
/// cell's indices: the plane (h k l), the screen's x and y as [u v w]. The reference is the
/// screen's x projected onto the surface, or, when x lies along the surface's normal, the
/// screen's y projected, taken as 90°.
struct SlipSurfaceFrame {
    std::array<double, 3> plane_hkl{0, 0, 1};
    std::array<double, 3> screen_x_uvw{1, 0, 0};
    std::array<double, 3> screen_y_uvw{0, 1, 0};
};

/// The table of `systems` under the load [u v w] with their traces on the surface, sorted by m
/// from the highest, ties in the order of `systems`. Nothing when the load or the surface gives
/// no direction, or neither screen axis gives a reference on the surface.
std::optional<std::vector<SchmidRow>> schmid_table(const UnitCell& cell,
                                                   std::span<const SlipSystem> systems,
                                                   const std::array<double, 3>& load_uvw,
                                                   const SlipSurfaceFrame& surface);

} // namespace tamsel
