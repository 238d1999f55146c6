#include "panels/printer_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tamsel {
namespace {

struct PrinterCase {
    const char* name;
    PrinterSetting setting;
    int position;
    double value;     // the field afterwards
    const char* text; // what its box shows
};

// Each bar's position is taken over as it is, its ends included; a position beyond the bar's
// range (which the bar itself never gives) is held to that range.
const PrinterCase kCases[] = {
    {"limit_r at its start", PrinterSetting::LimitR, 15000, 15000, "15000"},
    {"limit_r at 0", PrinterSetting::LimitR, 0, 0, "0"},
    {"limit_r at its top", PrinterSetting::LimitR, 32767, 32767, "32767"},
    {"limit_r beyond its top", PrinterSetting::LimitR, 40000, 32767, "32767"},
    {"page centre x one step up", PrinterSetting::CentreX, 5701, 5701, "5701"},
    {"page centre x at its top", PrinterSetting::CentreX, 10000, 10000, "10000"},
    {"page centre x below 0", PrinterSetting::CentreX, -1, 0, "0"},
    {"page centre y one step down", PrinterSetting::CentreY, 6999, 6999, "6999"},
    {"page centre y at its top", PrinterSetting::CentreY, 30000, 30000, "30000"},
};

TEST(PrinterSettingsTest, BarPositionBecomesTheValueAndItsText) {
    for (const PrinterCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto st = std::make_unique<ProjectionState>();
        const auto fresh = std::make_unique<ProjectionState>();
        EXPECT_EQ(set_printer_setting(*st, c.setting, c.position), c.text);
        EXPECT_EQ(printer_setting(*st, c.setting), c.value);
        EXPECT_EQ(printer_setting_text(*st, c.setting), c.text);
        // The other two settings stay.
        for (const PrinterSetting other :
             {PrinterSetting::LimitR, PrinterSetting::CentreX, PrinterSetting::CentreY}) {
            if (other != c.setting) {
                EXPECT_EQ(printer_setting(*st, other), printer_setting(*fresh, other));
            }
        }
    }
}

TEST(PrinterSettingsTest, StartUpValues) {
    const auto st = std::make_unique<ProjectionState>();
    EXPECT_EQ(printer_setting_text(*st, PrinterSetting::LimitR), "15000");
    EXPECT_EQ(printer_setting_text(*st, PrinterSetting::CentreX), "5700");
    EXPECT_EQ(printer_setting_text(*st, PrinterSetting::CentreY), "7000");
}

} // namespace
} // namespace tamsel
