// The labels of the poles cover no other label: on real crystals at index bound 2, where many
// poles crowd, each label takes the first free corner of its mark, and where none is free the
// label of the higher-index pole is left out while its mark stays. Checked on the picture and on
// the page as drawn, with the boxes the drawing's metrics give each text.
#include "cycle/cycle.h"
#include "cycle/drawing.h"
#include "panels/lattice.h"
#include "panels/printing.h"
#include "poles/crystal_labels.h"
#include "state/display_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace tamsel {
namespace {

struct Crystal {
    const char* name;
    crystal::Cell cell;
    const char* group;
    bool absences;
    std::array<double, 3> hkl;
};

const Crystal kCrystals[] = {
    {"calcite", {4.99, 4.99, 17.06, 90, 90, 120}, "R -3 c", true, {0, 0, 1}},
    {"calcite along 1 0 4", {4.99, 4.99, 17.06, 90, 90, 120}, "R -3 c", true, {1, 0, 4}},
    {"paracetamol", {7.10, 9.38, 11.72, 90, 97.4, 90}, "P 1 21/n 1", false, {0, 0, 1}},
    {"gypsum", {6.28, 15.15, 5.67, 90, 114.1, 90}, "C 1 2/c 1", true, {0, 0, 1}},
    {"the cube to index 3", {1, 1, 1, 90, 90, 90}, "", false, {1, 2, 3}},
};

struct Box {
    double left, top, right, bottom;
    std::string text;
};

/// The boxes of the texts written in 7- or 5-point type (the labels), as `metrics` measures
/// them in the list's font.
std::vector<Box> label_boxes(const DisplayList& list, const TextMetrics& metrics,
                             std::string_view font_name) {
    std::vector<Box> boxes;
    double points = 9;
    for (const DrawOp& op : list.ops()) {
        if (const auto* f = std::get_if<op::FontSize>(&op))
            points = f->points;
        const auto* t = std::get_if<op::Text>(&op);
        // The labels: indices and signs alone (not the crystal's caption).
        if (!t || (points != 7 && points != 5) ||
            t->text.find_first_not_of(" -0123456789") != std::string::npos)
            continue;
        const FontSpec font{font_name, points};
        boxes.push_back({t->x, t->y, t->x + metrics.text_width(font, t->text),
                         t->y + metrics.line_height(font), t->text});
    }
    return boxes;
}

void expect_no_overlap(const std::vector<Box>& boxes) {
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            const bool overlap = a.left < b.right - 0.01 && b.left < a.right - 0.01 &&
                                 a.top < b.bottom - 0.01 && b.top < a.bottom - 0.01;
            EXPECT_FALSE(overlap) << "\"" << a.text << "\" at " << a.left << ", " << a.top
                                  << " over \"" << b.text << "\" at " << b.left << ", " << b.top;
        }
}

class LabelPlacement : public testing::TestWithParam<Crystal> {};

TEST_P(LabelPlacement, NoLabelCoversAnother) {
    const Crystal& c = GetParam();
    auto st = std::make_unique<ProjectionState>();
    DisplayList picture;
    st->picture = &picture;
    CrystalChoice choice;
    choice.space_group = c.group;
    choice.index_bound = c.hkl == std::array<double, 3>{1, 2, 3} ? 3 : 2;
    choice.absences = c.absences;
    ASSERT_TRUE(apply_crystal(*st, c.cell, choice).accepted);
    st->centre_h = c.hkl[0];
    st->centre_k = c.hkl[1];
    st->centre_l = c.hkl[2];
    ASSERT_TRUE(calc_stereo(*st));

    const ApproximateMetrics metrics;
    const std::vector<Box> boxes = label_boxes(picture, metrics, "");
    expect_no_overlap(boxes);

    // Every pole keeps its mark; a label is left out only where all four corners were taken.
    int drawn = 0;
    for (int i = 0; i < st->n_poles; ++i)
        drawn += st->pole_family[i] >= 0 ? 1 : 0;
    long marks = 0;
    for (const DrawOp& op : picture.ops())
        if (const auto* circle = std::get_if<op::Circle>(&op); circle && circle->r == 10)
            ++marks;
    EXPECT_GE(marks, drawn);
    EXPECT_LE(boxes.size(), std::size_t(drawn));
    EXPECT_GE(boxes.size(), std::size_t(drawn) * 2 / 3) << "most labels stay";

    // The page places its smaller labels the same way.
    DisplayList page;
    print_page(*st, page);
    expect_no_overlap(label_boxes(page, metrics, "MS Mincho"));
}

INSTANTIATE_TEST_SUITE_P(Crystals, LabelPlacement, testing::ValuesIn(kCrystals),
                         [](const testing::TestParamInfo<Crystal>& info) {
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

// Where labels do not crowd, each starts at its mark's centre as before: the cube along 1 0 0.
TEST(LabelPlacementCube, UncrowdedLabelsStartAtTheirMarks) {
    auto st = std::make_unique<ProjectionState>();
    DisplayList picture;
    st->picture = &picture;
    ASSERT_TRUE(calc_stereo(*st));
    const std::vector<LabelPlace> places =
        place_pole_labels(*st, picture_mapping(st->map_diameter), ApproximateMetrics{}, "", 7);
    for (int i = 0; i < st->n_poles; ++i)
        if (st->pole_family[i] >= 0) {
            EXPECT_TRUE(places[std::size_t(i)].shown);
            EXPECT_TRUE(places[std::size_t(i)].at_centre);
        }
}

} // namespace
} // namespace tamsel
