// The projection of any crystal: the angles between the drawn poles are those the metric tensor
// gives, and every zone circle passes through the poles of its zone.
#include "cycle/cycle.h"
#include "cycle/drawing.h"
#include "poles/zone_circles.h"
#include "state/display_list.h"
#include "state/projection_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

namespace tamsel {
namespace {

constexpr double kPi = std::numbers::pi;

struct Cell {
    const char* name;
    double a, b, c, alpha, beta, gamma;
};

void PrintTo(const Cell& c, std::ostream* os) {
    *os << c.name;
}

struct Direction {
    double h, k, l;
};

// Real cells (lengths in Å): the hexagonal metals at both ends of the c/a range, and one of
// every lower system.
const Cell kCells[] = {
    {"titanium_hexagonal_c_a_1_587", 2.95, 2.95, 4.68, 90, 90, 120},
    {"zinc_hexagonal_c_a_1_856", 2.665, 2.665, 4.947, 90, 90, 120},
    {"beta_tin_tetragonal", 5.832, 5.832, 3.182, 90, 90, 90},
    {"forsterite_orthorhombic", 4.756, 10.207, 5.980, 90, 90, 90},
    {"diopside_monoclinic", 9.746, 8.899, 5.251, 90, 105.63, 90},
    {"albite_triclinic", 8.137, 12.785, 7.158, 94.26, 116.60, 87.71},
    {"triclinic_1_2_3", 1, 2, 3, 80, 70, 100},
};

const Direction kDirections[] = {{0, 0, 1}, {1, 0, 0}, {1, 1, 1}, {1, 2, 3}, {-2, 1, 0.5}};

/// The reciprocal metric tensor G* = G⁻¹, G the direct metric of the cell.
std::array<std::array<double, 3>, 3> reciprocal_metric(const Cell& c) {
    const double ca = std::cos(c.alpha * kPi / 180), cb = std::cos(c.beta * kPi / 180),
                 cg = std::cos(c.gamma * kPi / 180);
    const double g[3][3] = {{c.a * c.a, c.a * c.b * cg, c.a * c.c * cb},
                            {c.a * c.b * cg, c.b * c.b, c.b * c.c * ca},
                            {c.a * c.c * cb, c.b * c.c * ca, c.c * c.c}};
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    std::array<std::array<double, 3>, 3> inv{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
            inv[i][j] = (g[i1][j1] * g[i2][j2] - g[i1][j2] * g[i2][j1]) / det;
        }
    }
    return inv;
}

double quadratic(const std::array<std::array<double, 3>, 3>& m, const double* u, const double* v) {
    double s = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s += u[i] * m[i][j] * v[j];
    return s;
}

/// The angle between the planes (h1 k1 l1) and (h2 k2 l2) from the metric tensor, written as
/// 2·atan2(|n1 − n2|, |n1 + n2|) with unit normals, which keeps its precision near 0° and 180°.
double metric_angle(const Cell& cell, const double* g1, const double* g2) {
    const auto gs = reciprocal_metric(cell);
    const double l1 = std::sqrt(quadratic(gs, g1, g1)), l2 = std::sqrt(quadratic(gs, g2, g2));
    double d[3], s[3];
    for (int i = 0; i < 3; ++i) {
        d[i] = g1[i] / l1 - g2[i] / l2;
        s[i] = g1[i] / l1 + g2[i] / l2;
    }
    return 2 * std::atan2(std::sqrt(quadratic(gs, d, d)), std::sqrt(quadratic(gs, s, s)));
}

/// The unit direction of a projected point (projection units, circle of radius 100): first
/// component along the view axis towards the viewer's side of the centre.
std::array<double, 3> unprojected(double x, double y) {
    const double r = std::hypot(x, y);
    const double theta = 2 * std::atan(r / 100);
    if (r == 0)
        return {1, 0, 0};
    return {std::cos(theta), std::sin(theta) * x / r, std::sin(theta) * y / r};
}

double drawn_angle(double x1, double y1, double x2, double y2) {
    const auto u = unprojected(x1, y1), v = unprojected(x2, y2);
    double d = 0, s = 0;
    for (int i = 0; i < 3; ++i) {
        d += (u[i] - v[i]) * (u[i] - v[i]);
        s += (u[i] + v[i]) * (u[i] + v[i]);
    }
    return 2 * std::atan2(std::sqrt(d), std::sqrt(s));
}

bool low_index(int h, int k, int l) {
    return std::abs(h) <= 1 && std::abs(k) <= 1 && std::abs(l) <= 1;
}

class AnyCrystal : public testing::TestWithParam<Cell> {
  protected:
    void draw(const Direction& d) {
        st_ = std::make_unique<ProjectionState>();
        const Cell& c = GetParam();
        st_->cell.a = c.a, st_->cell.b = c.b, st_->cell.c = c.c;
        st_->cell.alpha = c.alpha, st_->cell.beta = c.beta, st_->cell.gamma = c.gamma;
        st_->centre_h = d.h, st_->centre_k = d.k, st_->centre_l = d.l;
        st_->picture = &picture_;
        ASSERT_TRUE(calc_stereo(*st_));
        ASSERT_EQ(picture_.refused(), 0);
    }

    std::unique_ptr<ProjectionState> st_;
    DisplayList picture_;
};

TEST_P(AnyCrystal, DrawnPolesKeepTheAnglesOfTheMetricTensor) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(testing::Message() << "h k l = " << d.h << " " << d.k << " " << d.l);
        draw(d);
        std::vector<int> drawn;
        for (int i = 0; i < st_->n_poles; ++i)
            if (low_index(st_->pole_h[i], st_->pole_k[i], st_->pole_l[i]))
                drawn.push_back(i);
        ASSERT_GE(drawn.size(), 3u);
        // The centre is the pole of h k l itself.
        const double centre[3] = {d.h, d.k, d.l};
        for (const int i : drawn) {
            const double g[3] = {double(st_->pole_h[i]), double(st_->pole_k[i]),
                                 double(st_->pole_l[i])};
            EXPECT_NEAR(drawn_angle(st_->pole_x[i], st_->pole_y[i], 0, 0),
                        metric_angle(GetParam(), g, centre), 1e-9 * kPi / 180)
                << "pole " << g[0] << " " << g[1] << " " << g[2] << " from the centre";
        }
        for (std::size_t p = 0; p < drawn.size(); ++p) {
            for (std::size_t q = p + 1; q < drawn.size(); ++q) {
                const int i = drawn[p], j = drawn[q];
                const double g1[3] = {double(st_->pole_h[i]), double(st_->pole_k[i]),
                                      double(st_->pole_l[i])};
                const double g2[3] = {double(st_->pole_h[j]), double(st_->pole_k[j]),
                                      double(st_->pole_l[j])};
                EXPECT_NEAR(
                    drawn_angle(st_->pole_x[i], st_->pole_y[i], st_->pole_x[j], st_->pole_y[j]),
                    metric_angle(GetParam(), g1, g2), 1e-9 * kPi / 180)
                    << "poles " << g1[0] << g1[1] << g1[2] << " and " << g2[0] << g2[1] << g2[2];
            }
        }
    }
}

TEST_P(AnyCrystal, EveryZoneCirclePassesThroughThePolesOfItsZone) {
    for (const Direction& d : kDirections) {
        SCOPED_TRACE(testing::Message() << "h k l = " << d.h << " " << d.k << " " << d.l);
        draw(d);
        int checked = 0;
        for (int z = 0; z < st_->n_zone_list; ++z) {
            const int a = st_->zone_list[0][z];
            const int u = st_->axis_u[a], v = st_->axis_v[a], w = st_->axis_w[a];
            const ZoneGeometry g = zone_geometry(*st_, z);
            for (int i = 0; i < st_->n_poles; ++i) {
                const int h = st_->pole_h[i], k = st_->pole_k[i], l = st_->pole_l[i];
                if (!low_index(h, k, l) || h * u + k * v + l * w != 0)
                    continue;
                const double x = st_->pole_x[i], y = st_->pole_y[i];
                SCOPED_TRACE(testing::Message()
                             << "zone [" << u << v << w << "], pole (" << h << k << l << ")");
                switch (g.form) {
                case ZoneForm::Skipped:
                case ZoneForm::Curve: // the equal-area projection only
                    continue;
                case ZoneForm::Centre:
                    EXPECT_NEAR(std::hypot(x, y), 100, 1e-9);
                    break;
                case ZoneForm::Diameter:
                    // The axis lies on the primitive circle; its zone is the diameter at right
                    // angles to it.
                    EXPECT_NEAR((x * st_->axis_x[a] + y * st_->axis_y[a]) / 100, 0, 1e-9);
                    break;
                case ZoneForm::Arc:
                case ZoneForm::Chain:
                    EXPECT_NEAR(std::hypot(x - g.centre_x, y - g.centre_y), g.radius,
                                1e-9 * std::max(1.0, g.radius));
                    break;
                }
                ++checked;
            }
        }
        EXPECT_GT(checked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(RealCells, AnyCrystal, testing::ValuesIn(kCells),
                         [](const testing::TestParamInfo<Cell>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tamsel
