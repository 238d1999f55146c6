// A projection state wired to recording surfaces, as the window wires it to its widgets.
#pragma once

#include "state/display_list.h"
#include "state/projection_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tamsel::testing {

class PanelTest : public ::testing::Test {
  protected:
    PanelTest() {
        st.picture = &picture;
        st.window_surface = &window;
    }

    ~PanelTest() override {
        EXPECT_EQ(picture.refused(), 0) << "a non-finite call reached the picture";
        EXPECT_EQ(window.refused(), 0) << "a non-finite call reached the window";
    }

    /// The texts drawn on a surface, in order.
    static std::vector<op::Text> texts(const DisplayList& dl) {
        std::vector<op::Text> found;
        for (const DrawOp& o : dl.ops()) {
            if (const auto* t = std::get_if<op::Text>(&o))
                found.push_back(*t);
        }
        return found;
    }

    /// The first text equal to `text`, if any.
    static std::optional<op::Text> find_text(const DisplayList& dl, const std::string& text) {
        for (const op::Text& t : texts(dl)) {
            if (t.text == text)
                return t;
        }
        return std::nullopt;
    }

    /// The circles of radius `r` drawn on a surface.
    static std::vector<op::Circle> circles(const DisplayList& dl, double r) {
        std::vector<op::Circle> found;
        for (const DrawOp& o : dl.ops()) {
            if (const auto* c = std::get_if<op::Circle>(&o); c && std::abs(c->r - r) < 1e-6)
                found.push_back(*c);
        }
        return found;
    }

    // The state is large (its tables hold 5000 entries each): keep it off the stack.
    std::unique_ptr<ProjectionState> owned = std::make_unique<ProjectionState>();
    ProjectionState& st = *owned;
    DisplayList picture;
    DisplayList window;
};

} // namespace tamsel::testing
