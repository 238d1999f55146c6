// Electron diffraction by a crystal: the electron's wavelength at an accelerating voltage, the
// Bragg angle of a plane spacing, and the reflections whose Kikuchi bands a pattern shows.
//
// Conventions. Lengths are ångström: a cell's lengths are taken in Å. The voltage is in kV. The
// wavelength carries the relativistic correction, λ = h / √(2 m₀ e E (1 + e E / 2 m₀ c²)), with
// the CODATA 2018 constants (exact h, e, c). The Bragg angle θ_B = asin(λ / 2d) is in degrees.
// A reflection (h k l) and its opposite (−h −k −l) make one band: the one listed has its first
// non-zero index positive.
//
// Example: Cu (a = 3.615 Å, Fm-3m) at 200 kV: λ = 0.025079 Å; (1 1 1) with d = 2.0871 Å has
// θ_B = 0.3442°, (2 0 0) 0.3975°, (2 2 0) 0.5622°; at 20 kV (1 1 1) has 1.1789°. (1 0 0),
// (1 1 0) and (2 1 0) are absent (F centring).
#pragma once

#include "crystal/atom_site.h"
#include "crystal/cell.h"
#include "crystal/message.h"
#include "crystal/symmetry.h"

#include <cstddef>
#include <optional>
#include <variant>
#include <vector>

namespace tamsel::crystal {

/// The accelerating voltages taken (kV).
inline constexpr double kLowestKilovolts = 1;
inline constexpr double kHighestKilovolts = 3000;
/// The smallest and largest d-spacing bound taken (Å).
inline constexpr double kSmallestDmin = 0.1;
inline constexpr double kLargestDmin = 100;
/// The most reflections listed: a d-spacing bound that would give more on the cell is refused.
inline constexpr std::size_t kMostReflections = 100000;

/// Nothing for a voltage within kLowestKilovolts … kHighestKilovolts; otherwise the reason.
std::optional<Message> voltage_problem(double kilovolts);

/// λ (Å) of electrons accelerated through `kilovolts` (within the range above).
double electron_wavelength(double kilovolts);

/// θ_B (degrees) for the wavelength λ and the spacing d (Å); nothing when λ > 2d (no
/// reflection) or a number is not finite and positive.
std::optional<double> bragg_angle(double wavelength, double d);

/// The spacing d (Å) of the planes (h k l) of a real cell; infinite for (0 0 0).
double plane_spacing(const Cell& cell, const Miller& hkl);

/// Which reflections are listed.
struct ReflectionLimits {
    /// Every plane with d ≥ d_min (Å); nothing: every plane with each index within
    /// index_bound.
    std::optional<double> d_min = 1.0;
    int index_bound = 1;
    /// A reflection is listed when |F| is at least this fraction (0 … 1) of the strongest |F|
    /// of the planes within the bound (only when the crystal has atoms).
    double f_cut = 0.1;
    bool operator==(const ReflectionLimits&) const = default;
};

/// Nothing when the limits can be taken; otherwise the first problem: d_min outside
/// kSmallestDmin … kLargestDmin or not finite, the index bound outside 1 … 6, the fraction
/// outside 0 … 1 or not finite.
std::optional<Message> reflection_limits_problem(const ReflectionLimits& limits);

struct Reflection {
    Miller hkl{};
    double d = 0;                    ///< Å
    std::optional<double> amplitude; ///< |F| (Å), when the crystal has atoms
    bool operator==(const Reflection&) const = default;
};

struct ReflectionList {
    /// The reflections listed, largest d first (then h, k, l).
    std::vector<Reflection> reflections;
    bool amplitudes = false; ///< |F| computed (the crystal has atoms of known elements)
    double strongest = 0;    ///< the largest |F| within the bound (Å)
    /// Why no |F| was computed although the crystal has atoms; else nothing.
    std::optional<Message> notice;
};

/// The planes within the limits that are not systematically absent in the space group (a
/// symmetry from the cell's metric has no absences), one of each pair ± (h k l); with atoms,
/// those whose kinematic |F| (gemmi's electron scattering factors, the atoms repeated by the
/// space group, or taken as the whole cell when the symmetry is the metric's) reaches
/// f_cut of the strongest and is not zero. The reason instead when the limits are refused or
/// the bound gives more than kMostReflections planes on the cell.
std::variant<ReflectionList, Message> kikuchi_reflections(const Cell& cell,
                                                          const Symmetry& symmetry,
                                                          const std::vector<AtomSite>& atoms,
                                                          const ReflectionLimits& limits);

} // namespace tamsel::crystal
