// The Kikuchi bands in the record: whether they are drawn and what the user chose of them.
#pragma once

#include "crystal/electron_diffraction.h"

namespace tamsel {

struct KikuchiState {
    bool shown = false;     ///< the bands drawn and reported
    double kilovolts = 200; ///< the accelerating voltage (kV, 1 … 3000)
    /// Which reflections give bands: d ≥ d_min (Å; the cell's lengths taken in Å) or, without
    /// d_min, the index bound in force (the record's index_bound, not the one kept here), and
    /// the fraction of the strongest |F| when the crystal has atoms.
    crystal::ReflectionLimits limits;
    bool shaded = true; ///< each band shaded between its edges; otherwise its two lines alone
    bool labels = true; ///< each band labelled (h k l)
    bool operator==(const KikuchiState&) const = default;
};

} // namespace tamsel
