/*
 * Tests sanitizeCustomWeighting and the two factory weighting sets. Each table case corrupts
 * fields of one band and describes the band the sanitiser should produce from a default band, and
 * every case runs once for each band slot. The factory test checks that both sets pass through
 * sanitising unchanged, carry schema version 1, and differ only in which bands are enabled.
 */
#include "engine/weighting/CustomWeightedRmsSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    using Band = CustomWeightedRmsBand;

    // corrupt is applied to the band under test, and expect is applied to the same slot of fresh
    // default settings to describe the sanitised result.
    struct SanitiseCase
    {
        std::string what;
        std::function<void (Band&)> corrupt;
        std::function<void (Band&)> expect; // applied to a default band
    };
}

TEST (CustomWeightingSettings, SanitisingClampsEveryField)
{
    // The expected values give the clamping: type to 0..5, frequency to 20..20000 Hz, gain to ±24
    // dB, q to 0.1..10, and slope to 0..96 dB per octave rounded to a tenth (12.34 becomes 12.3
    // and 17.96 becomes 18.0). Non-finite inputs fall back to fixed values: 1000 Hz, 0 dB, about
    // 0.7071 for q and 12 for the slope.
    const SanitiseCase cases[] {
        { "type above", [] (Band& b) { b.type = 9; }, [] (Band& b) { b.type = 5; } },
        { "type below", [] (Band& b) { b.type = -3; }, [] (Band& b) { b.type = 0; } },
        { "frequency NaN", [] (Band& b) { b.frequencyHz = nan; }, [] (Band& b) { b.frequencyHz = 1000; } },
        { "frequency inf", [] (Band& b) { b.frequencyHz = inf; }, [] (Band& b) { b.frequencyHz = 1000; } },
        { "frequency low", [] (Band& b) { b.frequencyHz = 5; }, [] (Band& b) { b.frequencyHz = 20; } },
        { "frequency high", [] (Band& b) { b.frequencyHz = 30000; }, [] (Band& b) { b.frequencyHz = 20000; } },
        { "gain NaN", [] (Band& b) { b.gainDb = nan; }, [] (Band& b) { b.gainDb = 0; } },
        { "gain low", [] (Band& b) { b.gainDb = -50; }, [] (Band& b) { b.gainDb = -24; } },
        { "gain high", [] (Band& b) { b.gainDb = 30; }, [] (Band& b) { b.gainDb = 24; } },
        { "gain -inf", [] (Band& b) { b.gainDb = -inf; }, [] (Band& b) { b.gainDb = 0; } },
        { "q NaN", [] (Band& b) { b.q = nan; }, [] (Band& b) { b.q = 0.7071067811865476; } },
        { "q zero", [] (Band& b) { b.q = 0; }, [] (Band& b) { b.q = 0.1; } },
        { "q high", [] (Band& b) { b.q = 50; }, [] (Band& b) { b.q = 10; } },
        { "slope NaN", [] (Band& b) { b.slopeDbPerOct = nan; }, [] (Band& b) { b.slopeDbPerOct = 12; } },
        { "slope grid", [] (Band& b) { b.slopeDbPerOct = 12.34; }, [] (Band& b) { b.slopeDbPerOct = 12.3; } },
        { "slope grid up", [] (Band& b) { b.slopeDbPerOct = 17.96; }, [] (Band& b) { b.slopeDbPerOct = 18.0; } },
        { "slope negative", [] (Band& b) { b.slopeDbPerOct = -5; }, [] (Band& b) { b.slopeDbPerOct = 0; } },
        { "slope high", [] (Band& b) { b.slopeDbPerOct = 200; }, [] (Band& b) { b.slopeDbPerOct = 96; } },
        { "slope huge", [] (Band& b) { b.slopeDbPerOct = 1e308; }, [] (Band& b) { b.slopeDbPerOct = 96; } },
        { "enabled kept", [] (Band& b) { b.enabled = true; b.q = nan; },
                          [] (Band& b) { b.enabled = true; b.q = 0.7071067811865476; } },
        { "valid untouched", [] (Band& b) { b.type = 1; b.frequencyHz = 20; b.gainDb = -24; b.q = 10; b.slopeDbPerOct = 96; },
                             [] (Band& b) { b.type = 1; b.frequencyHz = 20; b.gainDb = -24; b.q = 10; b.slopeDbPerOct = 96; } },
    };

    for (const auto& c : cases)
    {
        // Running each case in every slot shows that no band is skipped, and that the untouched
        // bands still equal the defaults.
        for (size_t slot = 0; slot < CustomWeightedRmsSettings::numBands; ++slot)
        {
            CustomWeightedRmsSettings settings;
            // The corrupted settings carry version 7 while the expected settings keep the default
            // version, so the comparison also covers what sanitising does with the version.
            settings.schemaVersion = 7;
            c.corrupt (settings.bands[slot]);

            CustomWeightedRmsSettings expected;
            c.expect (expected.bands[slot]);

            // Sanitising works in place on the settings it is given.
            sanitizeCustomWeighting (settings);
            EXPECT_EQ (settings, expected) << c.what << " in band " << slot;
        }
    }
}

TEST (CustomWeightingSettings, FactorySetsAreSaneAndDiffer)
{
    const auto standardK = makeStandardKCustomWeighting();
    const auto flat = makeFlatCustomWeighting();

    // Sanitising a copy of a factory set must change nothing, so every factory value already lies
    // inside the clamped ranges.
    for (const auto& set : { standardK, flat })
    {
        auto copy = set;
        sanitizeCustomWeighting (copy);
        EXPECT_EQ (copy, set);
        EXPECT_EQ (set.schemaVersion, 1);
    }

    for (size_t i = 0; i < CustomWeightedRmsSettings::numBands; ++i)
    {
        EXPECT_EQ (standardK.bands[i].enabled, i == 0 || i == 4) << i;
        EXPECT_FALSE (flat.bands[i].enabled) << i;

        // Copying K's enabled flag into the flat band must make the two bands equal, which shows
        // the sets differ in nothing else.
        auto band = flat.bands[i];
        band.enabled = standardK.bands[i].enabled;
        EXPECT_EQ (band, standardK.bands[i]) << i;
    }

    EXPECT_EQ (standardK.bands[0].type, CustomWeightedRmsBand::highPass);
    EXPECT_EQ (standardK.bands[4].type, CustomWeightedRmsBand::highShelf);
    EXPECT_NE (standardK, flat);

    // A NaN gain makes the set unequal to itself, so equality compares the doubles by value and
    // not by their stored bits.
    auto withNan = standardK;
    withNan.bands[3].gainDb = nan;
    EXPECT_NE (withNan, withNan);
}
