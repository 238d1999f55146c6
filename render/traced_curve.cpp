#include "render/traced_curve.h"

#include "state/surface.h"

#include <cmath>
#include <numbers>

namespace tamsel {

namespace {

constexpr double kTwipsPerMillimetre = 1440 / 25.4;
/// The first cut of every curve into equal pieces before any is halved: a curve that happens to
/// pass through the middle of a long chord is not taken for straight.
constexpr int kFirstPieces = 8;
/// No piece is halved more often than this (2⁻¹⁸ of the first piece).
constexpr int kDeepestHalving = 18;

struct Traced {
    double t;
    double x, y; ///< twips
    bool finite;
};

class Tracer {
  public:
    Tracer(Surface& surface, const Mapping& map, const PlaneCurve& curve)
        : surface_(surface), map_(map), curve_(curve), tolerance_(curve_tolerance(map)) {}

    Traced at(double t) const {
        const PlaneXY p = curve_(t);
        const double x = map_.x(p.x), y = map_.y(p.y);
        return {t, x, y, std::isfinite(x) && std::isfinite(y)};
    }

    /// Draws the curve from a to b (a already reached), halving while the middle strays.
    void piece(const Traced& a, const Traced& b, int depth) {
        const Traced m = at((a.t + b.t) / 2);
        if (depth < kDeepestHalving && strays(a, m, b)) {
            piece(a, m, depth + 1);
            piece(m, b, depth + 1);
            return;
        }
        if (a.finite && b.finite)
            surface_.line(a.x, a.y, b.x, b.y);
    }

  private:
    // The middle's distance from the chord a–b (from a when the chord has no length).
    bool strays(const Traced& a, const Traced& m, const Traced& b) const {
        if (!(a.finite && m.finite && b.finite))
            return false;
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double mx = m.x - a.x, my = m.y - a.y;
        const double chord = std::hypot(dx, dy);
        const double off = chord > 0 ? std::fabs(dx * my - dy * mx) / chord : std::hypot(mx, my);
        return off > tolerance_;
    }

    Surface& surface_;
    const Mapping& map_;
    const PlaneCurve& curve_;
    double tolerance_;
};

} // namespace

double curve_tolerance(const Mapping& map) {
    return map.target == OutputTarget::Page ? 0.01 * kTwipsPerMillimetre : 0.1 * kTwipsPerPixel;
}

void draw_traced_curve(Surface& surface, const Mapping& map, const PlaneCurve& curve, double t0,
                       double t1) {
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return;
    Tracer tracer(surface, map, curve);
    Traced a = tracer.at(t0);
    for (int i = 1; i <= kFirstPieces; ++i) {
        const double t = i == kFirstPieces ? t1 : t0 + (t1 - t0) * i / kFirstPieces;
        const Traced b = tracer.at(t);
        tracer.piece(a, b, 0);
        a = b;
    }
}

bool draw_great_circle(Surface& surface, const Mapping& map, const std::array<double, 3>& normal,
                       ProjectionKind kind) {
    const auto half = near_half(normal);
    if (!half)
        return false;
    const auto& e1 = half->rim;
    const auto& e2 = half->top;
    // From −rim (t = 0) through top to rim (t = π).
    const PlaneCurve curve = [&](double t) {
        const double c = -std::cos(t), s = std::sin(t);
        return project_unit({c * e1[0] + s * e2[0], c * e1[1] + s * e2[1], c * e1[2] + s * e2[2]},
                            kind);
    };
    draw_traced_curve(surface, map, curve, 0, std::numbers::pi);
    return true;
}

} // namespace tamsel
