// The window's state and its two drawings, with 1 1 1 at the centre: what the benchmarks of the
// pure part start from.
#pragma once

#include "state/display_list.h"
#include "state/projection_state.h"

#include <memory>

struct Window {
    std::unique_ptr<tamsel::ProjectionState> owned = std::make_unique<tamsel::ProjectionState>();
    tamsel::ProjectionState& st = *owned;
    tamsel::DisplayList picture, window;
    Window() {
        st.picture = &picture;
        st.window_surface = &window;
        st.centre_h = 1;
        st.centre_k = 1;
        st.centre_l = 1;
    }
};
