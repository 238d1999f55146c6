// The Kikuchi bands as the panel sets them: copper along [1 1 0] at 200 kV with each edge read
// back through the inverse projection, rock salt's |F| from its file, and refused settings that
// leave the record and the picture as they were.
#include "panels/kikuchi.h"

#include "crystal/crystal_file.h"
#include "cycle/cycle.h"
#include "cycle/kikuchi_figure.h"
#include "geometry/projection.h"
#include "panel_fixture.h"
#include "panels/lattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace tamsel {
namespace {

// Multiplies degrees into radians, and divides radians into degrees.
constexpr double kDegree = std::numbers::pi / 180;

class KikuchiPanelTest : public testing::PanelTest {
  protected:
    /// Copper (a = 3.615 Å, Fm-3m) along [1 1 0], drawn.
    void copper_along_110() {
        st.cell = {3.615, 3.615, 3.615, 90, 90, 90};
        // Gives the face-centred group that the Bragg checks use. The 90, 90 arguments are passed
        // as they stand.
        st.space_group = crystal::symmetry_from_hm("Fm-3m", 90, 90);
        st.centre_h = 1, st.centre_k = 1, st.centre_l = 0;
        ASSERT_TRUE(calc_stereo(st));
    }

    KikuchiState shown_at(double kv) const {
        // Starts from the current Kikuchi settings, so limits set earlier, such as an `f_cut`, are
        // kept. Only `shown` and `kilovolts` are changed.
        KikuchiState k = st.kikuchi;
        k.shown = true;
        k.kilovolts = kv;
        return k;
    }

    const KikuchiBand* band(const std::vector<KikuchiBand>& bands, crystal::Miller hkl) {
        const auto at = std::find_if(bands.begin(), bands.end(),
                                     [&](const KikuchiBand& b) { return b.reflection.hkl == hkl; });
        // Returns a pointer into `bands`, which stays valid only while that vector lives. It is
        // nullptr when no band has `hkl`.
        return at == bands.end() ? nullptr : &*at;
    }
};

TEST_F(KikuchiPanelTest, CopperAlong110EdgesLieAtNinetyDegreesLessAndMoreThanBragg) {
    copper_along_110();
    for (const ProjectionKind kind : {ProjectionKind::Stereographic, ProjectionKind::EqualArea}) {
        SCOPED_TRACE(static_cast<int>(kind));
        st.projection = kind;
        // An empty optional means the settings were taken and drawn. A value would be the refusal.
        ASSERT_FALSE(set_kikuchi(st, shown_at(200)).has_value());
        const std::vector<KikuchiBand> bands = kikuchi_bands(st);
        ASSERT_EQ(bands.size(), 29u);
        // At 200 kV the electron wavelength is about 0.0251 Å and d(111) = 3.615/√3 ≈ 2.087 Å, so
        // θ = asin(0.0251 / 4.174) ≈ 0.344°.
        EXPECT_NEAR(band(bands, {1, 1, 1})->bragg_degrees, 0.3442, 1e-4);
        EXPECT_NEAR(band(bands, {2, 2, 0})->bragg_degrees, 0.5622, 1e-4);
        // The (1 -1 1) band runs through the centre, [1 1 0] lying in the plane.
        EXPECT_NEAR(band(bands, {1, -1, 1})->normal[0], 0, 1e-12);
        for (const KikuchiBand& b : bands) {
            const struct {
                const SphereCircle& edge;
                double degrees;
            } edges[] = {{b.near_edge, 90 - b.bragg_degrees}, {b.far_edge, 90 + b.bragg_degrees}};
            for (const auto& e : edges)
                for (const PlaneXY& p : shown_points(e.edge, kind, 8)) {
                    // Maps each drawn point back to a unit direction. The angle between that
                    // direction and the plane normal must be 90° − θ on the near edge and 90° + θ
                    // on the far edge, in both projections.
                    const auto u = direction_at(p.x, p.y, kind);
                    ASSERT_TRUE(u.has_value());
                    const double c =
                        (*u)[0] * b.normal[0] + (*u)[1] * b.normal[1] + (*u)[2] * b.normal[2];
                    // The clamp keeps a cosine just past ±1 from rounding inside the domain of
                    // `acos`.
                    EXPECT_NEAR(std::acos(std::clamp(c, -1.0, 1.0)) / kDegree, e.degrees, 1e-6);
                }
        }
        // The picture: light grey shade, blue edges and labels such as "(1 1 1)".
        const auto texts_drawn = texts(picture);
        EXPECT_TRUE(std::any_of(texts_drawn.begin(), texts_drawn.end(),
                                [](const op::Text& t) { return t.text == "(1 -1 1)"; }));
        bool shade = false, edges = false;
        int colour = 0;
        for (const DrawOp& o : picture.ops()) {
            // Remembers the last pen colour, so each line, arc or circle is judged by the colour
            // it was drawn in.
            if (const auto* c = std::get_if<op::PenColor>(&o))
                colour = c->index;
            if (std::holds_alternative<op::Line>(o) || std::holds_alternative<op::Arc>(o) ||
                std::holds_alternative<op::Circle>(o)) {
                shade = shade || colour == kKikuchiShadeColour;
                edges = edges || colour == kKikuchiEdgeColour;
            }
        }
        EXPECT_TRUE(shade && edges);
    }
    // At 20 kV the same planes, at wider angles.
    ASSERT_FALSE(set_kikuchi(st, shown_at(20)).has_value());
    // A lower voltage means a longer wavelength, so the same (1 1 1) band widens to about 1.18°.
    EXPECT_NEAR(band(kikuchi_bands(st), {1, 1, 1})->bragg_degrees, 1.1789, 1e-4);
}

TEST_F(KikuchiPanelTest, HiddenBandsLeaveThePictureAsItWas) {
    copper_along_110();
    const auto before = picture.ops();
    ASSERT_FALSE(set_kikuchi(st, shown_at(200)).has_value());
    EXPECT_GT(picture.ops().size(), before.size());
    KikuchiState hidden = st.kikuchi;
    hidden.shown = false;
    ASSERT_FALSE(set_kikuchi(st, hidden).has_value());
    // Hiding the bands gives back exactly the op list from before they were shown, not merely one
    // of the same length.
    EXPECT_EQ(picture.ops(), before);
    EXPECT_TRUE(kikuchi_bands(st).empty());
}

TEST_F(KikuchiPanelTest, RefusedEntriesChangeNothing) {
    copper_along_110();
    ASSERT_FALSE(set_kikuchi(st, shown_at(200)).has_value());
    const KikuchiState kept = st.kikuchi;
    const auto drawn = picture.ops();
    const struct {
        const char *kv, *d_min, *f_cut;
        const char* says;
    } refused[] = {
        {"0", "1", "0.1", "加速電圧"},        {"3001", "1", "0.1", "加速電圧"},
        {"abc", "1", "0.1", "加速電圧"},      {"1e400", "1", "0.1", "加速電圧"},
        {"200", "0.05", "0.1", "d 値の下限"}, {"200", "", "0.1", "d 値の下限"},
        {"200", "1", "1.5", "|F|"},           {"200", "1", "-0.1", "|F|"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(std::string(r.kv) + " " + r.d_min + " " + r.f_cut);
        // Each triple is kilovolts, minimum d and |F| cut. Each refusal names its box in the
        // Japanese message and changes neither the settings nor the ops.
        const auto problem = enter_kikuchi(st, {r.kv, r.d_min, r.f_cut});
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->ja.find(r.says), std::string::npos) << problem->ja;
        EXPECT_EQ(st.kikuchi, kept);
        EXPECT_EQ(picture.ops(), drawn);
    }
    // A spacing that gives a large cell too many planes.
    st.cell = {60, 70, 80, 90, 90, 90};
    st.space_group.reset();
    // A 60×70×80 Å cell down to 0.1 Å would give over 100000 planes, so it is refused. The kept
    // settings stay.
    const auto many = enter_kikuchi(st, {"200", "0.1", "0.1"});
    ASSERT_TRUE(many.has_value());
    EXPECT_NE(many->en.find("more than 100000"), std::string::npos);
    EXPECT_EQ(st.kikuchi, kept);
    // Taken: the boxes' numbers, the index bound instead of a spacing, lines alone.
    st.cell = {3.615, 3.615, 3.615, 90, 90, 90};
    st.space_group = crystal::symmetry_from_hm("Fm-3m", 90, 90);
    // Full-width digits read as 100. An empty d minimum is accepted here together with the index
    // bound, and shading is off.
    ASSERT_FALSE(enter_kikuchi(st, {"１００", "", "0", false, true, false, true}).has_value());
    EXPECT_EQ(st.kikuchi.kilovolts, 100);
    EXPECT_FALSE(st.kikuchi.limits.d_min.has_value());
    EXPECT_FALSE(st.kikuchi.shaded);
    // Four bands: the {1 1 1} planes within index bound 1, counted once per ± pair.
    EXPECT_EQ(kikuchi_bands(st).size(), 4u); // {1 1 1} within the index bound 1
}

TEST_F(KikuchiPanelTest, AtomsOfTheFileGiveTheAmplitudesUntilTheCellChanges) {
    const auto reading = crystal::read_crystal_file(std::string(TAMSEL_AVOGADRO_CRYSTALS) +
                                                    "/halides/NaCl-Halite.cif");
    ASSERT_TRUE(std::holds_alternative<crystal::Crystal>(reading));
    ASSERT_TRUE(open_crystal(st, std::get<crystal::Crystal>(reading)).accepted);
    ASSERT_EQ(st.atoms.size(), 2u);
    KikuchiState k = shown_at(200);
    // Drops bands whose amplitude is under half of the strongest, so the weak NaCl (1 1 1) goes.
    k.limits.f_cut = 0.5;
    ASSERT_FALSE(set_kikuchi(st, k).has_value());
    std::vector<KikuchiBand> bands = kikuchi_bands(st);
    ASSERT_NE(band(bands, {2, 0, 0}), nullptr);
    EXPECT_GT(*band(bands, {2, 0, 0})->reflection.amplitude, 15);
    EXPECT_EQ(band(bands, {1, 1, 1}), nullptr); // weak: under half the strongest
    // A cell typed in is another crystal: its atoms go, every allowed plane gives a band.
    ASSERT_TRUE(apply_lattice(st, {5.5, 5.5, 5.5, 90, 90, 90}).accepted);
    EXPECT_TRUE(st.atoms.empty());
    bands = kikuchi_bands(st);
    ASSERT_NE(band(bands, {1, 1, 1}), nullptr);
    EXPECT_FALSE(band(bands, {1, 1, 1})->reflection.amplitude.has_value());
}

} // namespace
} // namespace tamsel
