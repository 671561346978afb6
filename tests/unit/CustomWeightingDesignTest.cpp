/*
 * Checks designCustomWeightingFilter by comparing responseDbAt of the designed cascade with
 * analogue prototypes evaluated at pre-warped frequencies, and by exact properties of each band
 * type. prototypeDb builds one band's s-plane response; it uses passPrototype for whole and
 * fractional slope orders and tiltPrototype for a chain of corner steps. The per-band dB values
 * are summed because the stages are cascaded. Further tests pin the section count for each slope,
 * a few reference levels, and the match between the standard K design and the loudness meter's
 * K-weighting stages. They also check readings on flat, broken and silent filters and on bad
 * sample rates.
 */
#include "engine/weighting/CustomWeightingDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <string>
#include <vector>

// The designed sections are bilinear transforms of analogue prototypes, so the
// digital response at f equals the prototype evaluated at the pre-warped
// frequency u = j*tan(pi*f/fs), with every corner pre-warped the same way.
// The prototypes are written out here in the s-plane, independently of the
// z-domain coefficient formulas the design uses.
namespace
{
    using Complex = std::complex<double>;
    constexpr double pi = 3.14159265358979323846;
    constexpr double butterworthQ = 0.7071067811865476;

    // tan grows without bound as hz approaches fs / 2, which is why corners are clamped to 0.49 fs
    // before warping.
    double warp (double hz, double fs) { return std::tan (pi * hz / fs); }

    // Normalised second-order polynomial, equal to 1 at s = 0.
    Complex secondOrder (Complex s, double q) { return s * s + s / q + 1.0; }

    // Step between a pole pair at wp and a zero pair at wz (pre-warped), unity
    // at DC or at Nyquist.
    Complex cornerStep (Complex u, double wz, double wp, double qz, double qp, bool unityAtDc)
    {
        const auto h = secondOrder (u / wz, qz) / secondOrder (u / wp, qp);
        // Both polynomials tend to 1 at DC, so h is already unity there. At high frequencies the
        // ratio tends to wp^2 / wz^2, and the factor wz^2 / wp^2 cancels it, making the step unity
        // at Nyquist instead.
        return unityAtDc ? h : h * (wz * wz) / (wp * wp);
    }

    Complex passPrototype (Complex u, const CustomWeightedRmsBand& band, double f, double fs)
    {
        const bool lowPass = band.type == CustomWeightedRmsBand::lowPass;
        // Slope in dB per octave becomes a filter order. 18 dB/oct gives order 3: one full
        // second-order section with rest 0.5 left over. 45 dB/oct gives order 7.5: full 3 with
        // rest 0.75. The 1e-9 keeps an exact even order from flooring one short.
        const double order = band.slopeDbPerOct / 6.0;
        const int full = (int) std::floor (order / 2.0 + 1e-9);
        const double rest = (order - 2.0 * full) / 2.0;
        const auto s = u / warp (f, fs);
        Complex h = 1.0;

        for (int k = 0; k < full; ++k)
        {
            // The first section takes the band's own q, and later sections take Butterworth pole
            // Qs for the full order. The angle is capped at pi/2 so the Q never falls below 0.5.
            const double q = k == 0 ? band.q : 1.0 / (2.0 * std::sin (std::min ((2 * k + 1) * pi / (2 * order), pi / 2)));
            h *= (lowPass ? 1.0 : s * s) / secondOrder (s, q);
        }

        // A fractional remainder is approximated by six corner steps a factor of four apart, going
        // upward for a low-pass and downward for a high-pass. Each step's zero sits ratio^rest
        // beyond its pole, so rest sets how much slope each step adds.
        if (rest > 1e-6)
        {
            const double ratio = lowPass ? 4.0 : 0.25;
            auto corner = [fs] (double hz) { return warp (std::clamp (hz, 1.0, 0.49 * fs), fs); };

            for (int j = 0; j < 6; ++j)
            {
                const double poleHz = f * std::pow (ratio, j);
                // With no full section, the first step carries the band's resonance, scaled so
                // that a Butterworth q gives a step Q of 0.5; every other step uses 0.5.
                const double poleQ = (j == 0 && full == 0) ? band.q * 0.5 / butterworthQ : 0.5;
                h *= cornerStep (u, corner (poleHz * std::pow (ratio, rest)), corner (poleHz), 0.5, poleQ, lowPass);
            }
        }

        return h;
    }

    Complex tiltPrototype (Complex u, double gainDb, double pivotHz, double fs)
    {
        // gamma shrinks as |gainDb| grows. Below its corner each step gives about gamma squared,
        // so twelve steps an octave apart spread roughly |gainDb| dB over log2(1000) octaves,
        // about 1 dB per octave for 10 dB. That matches KnownLevels' -5.66 dB at 20 Hz, 5.64
        // octaves below a 1 kHz pivot.
        const double gamma = std::pow (0.5, std::abs (gainDb) / (12.0 * std::log2 (1000.0)));
        // The highest corner is 20 kHz or 0.23 fs, whichever is lower, and the chain halves
        // downward from there.
        const double top = std::min (0.23 * fs, 20000.0);

        auto chain = [&] (Complex at)
        {
            Complex h = 1.0;
            for (int i = 0; i < 12; ++i)
            {
                const double poleHz = top * std::pow (0.5, i);
                auto corner = [fs] (double hz) { return warp (std::clamp (hz, 1.0, 0.49 * fs), fs); };
                h *= cornerStep (at, corner (poleHz * gamma), corner (poleHz), 0.5, 0.5, false);
            }
            // Each step rises toward unity at high frequencies, so a positive gain keeps the
            // rising chain and a negative gain inverts it, which mirrors the response in dB.
            return gainDb > 0 ? h : 1.0 / h;
        };

        // Dividing by the chain's magnitude at the pivot puts 0 dB there.
        return chain (u) / std::abs (chain (Complex (0.0, warp (pivotHz, fs))));
    }

    // Magnitude in dB of one band's prototype at `hz`.
    double prototypeDb (const CustomWeightedRmsBand& band, double fs, double hz)
    {
        // Band frequencies are held between 5 Hz and 0.49 fs, so a 20 kHz low-pass at 8 kHz is
        // modelled here at 3920 Hz.
        const double f = std::clamp (band.frequencyHz, 5.0, 0.49 * fs);
        const Complex u (0.0, warp (hz, fs));
        const auto s = u / warp (f, fs);
        Complex h = 1.0;

        switch (band.type)
        {
            case CustomWeightedRmsBand::highPass:
            case CustomWeightedRmsBand::lowPass:
                h = passPrototype (u, band, f, fs);
                break;
            case CustomWeightedRmsBand::lowShelf:
            {
                // At s = 0 this equals a^2, which is gainDb; at high frequencies it tends to 1, or
                // 0 dB.
                const double a = std::pow (10.0, band.gainDb / 40.0), r = std::sqrt (a) / band.q;
                h = a * (s * s + r * s + a) / (a * s * s + r * s + 1.0);
                break;
            }
            case CustomWeightedRmsBand::bell:
            {
                const double a = std::pow (10.0, band.gainDb / 40.0);
                // At the centre frequency s = j, where the ratio is a^2, so the bell reaches
                // exactly gainDb there.
                h = (s * s + s * a / band.q + 1.0) / (s * s + s / (a * band.q) + 1.0);
                break;
            }
            case CustomWeightedRmsBand::highShelf:
            {
                const double vh = std::pow (10.0, band.gainDb / 20.0), vb = std::pow (vh, 0.4996667741545416);
                h = (vh * s * s + vb * s / band.q + 1.0) / secondOrder (s, band.q);
                break;
            }
            case CustomWeightedRmsBand::tilt:
                h = tiltPrototype (u, band.gainDb, f, fs);
                break;
            default:
                break;
        }

        // The clamp turns a zero magnitude's -infinity into -240 dB, so it cannot make the summed
        // expectation infinite.
        return std::clamp (20.0 * std::log10 (std::abs (h)), -240.0, 240.0);
    }

    CustomWeightedRmsBand band (int type, double hz, double gainDb, double q, double slope)
    {
        CustomWeightedRmsBand b;
        b.enabled = true;
        b.type = type;
        b.frequencyHz = hz;
        b.gainDb = gainDb;
        b.q = q;
        b.slopeDbPerOct = slope;
        return b;
    }

    CustomWeightedRmsSettings chain (std::vector<CustomWeightedRmsBand> bands)
    {
        // Listed bands fill slots from 0 upward, and the remaining slots stay as
        // makeFlatCustomWeighting leaves them.
        auto s = makeFlatCustomWeighting();
        for (size_t i = 0; i < bands.size(); ++i)
            s.bands[i] = bands[i];
        return s;
    }

    using B = CustomWeightedRmsBand;

    struct ResponseCase
    {
        std::string name;
        CustomWeightedRmsSettings settings;
        double sampleRate;
    };

    const std::vector<ResponseCase> responseCases {
        { "standardK_48k", makeStandardKCustomWeighting(), 48000.0 },
        { "standardK_44k1", makeStandardKCustomWeighting(), 44100.0 },
        { "highPass12_96k", chain ({ band (B::highPass, 80, 0, 0.7071067811865476, 12) }), 96000.0 },
        { "highPass24_44k1", chain ({ band (B::highPass, 100, 0, 1.3, 24) }), 44100.0 },
        { "highPass18_48k", chain ({ band (B::highPass, 250, 0, 0.9, 18) }), 48000.0 },
        { "highPass6_48k", chain ({ band (B::highPass, 200, 0, 0.7071067811865476, 6) }), 48000.0 },
        { "highPass45_192k", chain ({ band (B::highPass, 60, 0, 2.0, 45) }), 192000.0 },
        { "highPass96_48k", chain ({ band (B::highPass, 40, 0, 0.5, 96) }), 48000.0 },
        { "lowPass12_48k", chain ({ band (B::lowPass, 1000, 0, 0.7071067811865476, 12) }), 48000.0 },
        { "lowPass30_44k1", chain ({ band (B::lowPass, 3000, 0, 2.0, 30) }), 44100.0 },
        { "lowPass6_96k", chain ({ band (B::lowPass, 500, 0, 3.0, 6) }), 96000.0 },
        { "lowPass90_48k", chain ({ band (B::lowPass, 6000, 0, 0.7071067811865476, 90) }), 48000.0 },
        { "lowPassAboveNyquist_8k", chain ({ band (B::lowPass, 20000, 0, 0.7071067811865476, 12) }), 8000.0 },
        { "lowShelfBoost_48k", chain ({ band (B::lowShelf, 120, 6, 0.7071067811865476, 12) }), 48000.0 },
        { "lowShelfCut_44k1", chain ({ band (B::lowShelf, 400, -12, 2.0, 12) }), 44100.0 },
        { "bellBoost_48k", chain ({ band (B::bell, 1000, 9, 1.0, 12) }), 48000.0 },
        { "bellCut_96k", chain ({ band (B::bell, 3000, -15, 4.0, 12) }), 96000.0 },
        { "highShelfCut_44k1", chain ({ band (B::highShelf, 5000, -10, 0.5, 12) }), 44100.0 },
        { "tiltUp_48k", chain ({ band (B::tilt, 1000, 10, 0.7071067811865476, 12) }), 48000.0 },
        { "tiltDown_44k1", chain ({ band (B::tilt, 500, -18, 0.7071067811865476, 12) }), 44100.0 },
        { "tiltSteep_8k", chain ({ band (B::tilt, 200, 24, 0.7071067811865476, 12) }), 8000.0 },
        { "sixBands_48k", chain ({ band (B::highPass, 30, 0, 0.7, 36),
                                   band (B::lowShelf, 150, -4, 0.8, 12),
                                   band (B::tilt, 800, 6, 0.7, 12),
                                   band (B::bell, 2500, 5, 1.5, 12),
                                   band (B::highShelf, 6000, 3, 0.7, 12),
                                   band (B::lowPass, 15000, 0, 0.7, 48) }), 48000.0 },
    };

    class CustomWeightingResponse : public ::testing::TestWithParam<ResponseCase> {};
}

TEST_P (CustomWeightingResponse, MatchesAnaloguePrototypes)
{
    const auto& c = GetParam();
    const auto filter = designCustomWeightingFilter (c.settings, c.sampleRate);
    const double probes[] = { 10, 20, 38, 63, 125, 250, 500, 1000, 2000, 3500, 4000, 8000, 12000, 16000, 20000, 40000, 80000 };

    for (double hz : probes)
    {
        // Probes at or above 0.49 fs are skipped, the same limit the prototype applies to corners.
        if (hz >= 0.49 * c.sampleRate)
            continue;

        // The stages are cascaded, so their responses multiply and their dB values add.
        double expected = 0.0;
        for (const auto& b : c.settings.bands)
            if (b.enabled)
                expected += prototypeDb (b, c.sampleRate, hz);

        // Deep stop bands lose relative precision in either evaluation.
        const double tolerance = expected > -150.0 ? 1e-6 : 1e-3 * std::abs (expected);
        EXPECT_NEAR (filter.responseDbAt (hz), expected, tolerance) << hz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P (Bands, CustomWeightingResponse, ::testing::ValuesIn (responseCases),
                          [] (const auto& info) { return info.param.name; });

TEST (CustomWeightingDesign, ExactPropertiesOfEachBandType)
{
    for (double fs : { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (fs);
        // Just under fs / 2, where the shelves should have reached their full high-frequency
        // value.
        const double nyquistish = 0.499999 * fs;

        for (double g : { -24.0, -7.5, 3.0, 18.0 })
        {
            SCOPED_TRACE (g);
            const auto bell = designCustomWeightingFilter (chain ({ band (B::bell, 1500, g, 2.5, 12) }), fs);
            EXPECT_NEAR (bell.responseDbAt (1500), g, 1e-9);

            const auto lowShelf = designCustomWeightingFilter (chain ({ band (B::lowShelf, 300, g, 0.9, 12) }), fs);
            EXPECT_NEAR (lowShelf.responseDbAt (0), g, 1e-9);
            EXPECT_NEAR (lowShelf.responseDbAt (nyquistish), 0.0, 1e-4);

            const auto highShelf = designCustomWeightingFilter (chain ({ band (B::highShelf, 2000, g, 0.7, 12) }), fs);
            EXPECT_NEAR (highShelf.responseDbAt (0), 0.0, 1e-9);
            EXPECT_NEAR (highShelf.responseDbAt (nyquistish), g, 1e-4);

            const auto tilt = designCustomWeightingFilter (chain ({ band (B::tilt, 700, g, 0.7, 12) }), fs);
            const auto mirrored = designCustomWeightingFilter (chain ({ band (B::tilt, 700, -g, 0.7, 12) }), fs);
            // A tilt band is expected to use 13 sections at every rate. It must read 0 dB at its
            // pivot, and a tilt of -g must mirror +g in dB at each probe.
            EXPECT_EQ (tilt.stages[0].sectionCount, 13);
            EXPECT_NEAR (tilt.responseDbAt (700), 0.0, 1e-9);

            for (double hz : { 20.0, 100.0, 2000.0, 0.45 * fs })
                EXPECT_NEAR (tilt.responseDbAt (hz), -mirrored.responseDbAt (hz), 1e-8) << hz;
        }
    }
}

TEST (CustomWeightingDesign, KnownLevels)
{
    struct Row { CustomWeightedRmsBand band; double hz; double expectedDb; };
    // A 12 dB/oct Butterworth low-pass reads -3.01 dB at its corner and about -24.5 dB two octaves
    // above. The 6 dB/oct fractional approximation reads -4.50 dB at the corner rather than -3.
    const Row rows[] {
        { band (B::lowPass, 1000, 0, butterworthQ, 12), 1000, -3.01 },
        { band (B::lowPass, 1000, 0, butterworthQ, 12), 4000, -24.48 },
        { band (B::lowPass, 1000, 0, butterworthQ, 6), 1000, -4.50 },
        { band (B::lowPass, 1000, 0, butterworthQ, 6), 4000, -15.27 },
        { band (B::tilt, 1000, 10, butterworthQ, 12), 20000, 4.41 },
        { band (B::tilt, 1000, 10, butterworthQ, 12), 20, -5.66 },
        { band (B::tilt, 1000, -10, butterworthQ, 12), 20, 5.66 },
    };

    for (const auto& row : rows)
    {
        const auto filter = designCustomWeightingFilter (chain ({ row.band }), 48000.0);
        EXPECT_NEAR (filter.responseDbAt (row.hz), row.expectedDb, 0.006) << row.band.type << " " << row.hz;
    }
}

TEST (CustomWeightingDesign, PassSlopeSetsTheSectionCount)
{
    // Each 12 dB/oct gives one section, and any fractional remainder adds six more. So 18 gives 1
    // + 6 = 7, 90 (order 15) gives 7 + 6 = 13, and 6 gives the six steps alone. 500 gives 8, the
    // same as 96, and slopes near zero give none.
    const std::pair<double, int> rows[] { { 0, 0 }, { 0.04, 0 }, { 6, 6 }, { 12, 1 }, { 18, 7 }, { 24, 2 },
                                          { 90, 13 }, { 95, 13 }, { 96, 8 }, { 500, 8 } };

    for (int type : { B::highPass, B::lowPass })
        for (const auto& [slope, sections] : rows)
        {
            const auto filter = designCustomWeightingFilter (chain ({ band (type, 300, 0, butterworthQ, slope) }), 44100.0);
            EXPECT_EQ (filter.stages[0].sectionCount, sections) << type << " " << slope;
        }
}

TEST (CustomWeightingDesign, StandardKEqualsTheLoudnessMeterStages)
{
    for (double fs : { 44100.0, 48000.0, 96000.0 })
    {
        const auto filter = designCustomWeightingFilter (makeStandardKCustomWeighting(), fs);
        const auto highPass = makeKWeightingStage2 (fs);
        const auto shelf = makeKWeightingStage1 (fs);

        for (size_t i = 0; i < filter.stages.size(); ++i)
        {
            // In the standard K design only stages 0 and 4 are enabled, each with one section;
            // they are compared against makeKWeightingStage2 and makeKWeightingStage1
            // respectively.
            const bool used = i == 0 || i == 4;
            EXPECT_EQ (filter.stages[i].enabled, used) << i;
            EXPECT_EQ (filter.stages[i].sectionCount, used ? 1 : 0) << i;
        }

        auto expectSection = [] (const BiquadCoefficients& actual, const KBiquadCoefficients& expected)
        {
            // EXPECT_DOUBLE_EQ allows only a few ulps, so the design must reproduce the loudness
            // meter's coefficients rather than approximate them.
            EXPECT_DOUBLE_EQ (actual.b0, expected.b0);
            EXPECT_DOUBLE_EQ (actual.b1, expected.b1);
            EXPECT_DOUBLE_EQ (actual.b2, expected.b2);
            EXPECT_DOUBLE_EQ (actual.a1, expected.a1);
            EXPECT_DOUBLE_EQ (actual.a2, expected.a2);
        };

        expectSection (filter.stages[0].sections[0], highPass);
        expectSection (filter.stages[4].sections[0], shelf);
    }
}

TEST (CustomWeightingDesign, ResponseOfDegenerateFilters)
{
    // A flat design must read exactly 0 dB for any input, including negative, NaN and
    // beyond-Nyquist frequencies.
    const auto flat = designCustomWeightingFilter (makeFlatCustomWeighting(), 48000.0);
    for (double hz : { 0.0, 20.0, 1000.0, 23999.0, 1e9, -5.0, std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ (flat.responseDbAt (hz), 0.0) << hz;

    const auto bell = designCustomWeightingFilter (chain ({ band (B::bell, 1000, 12, 1.0, 12) }), 48000.0);
    // For this bell, a NaN frequency is expected to read the same as 1000 Hz.
    EXPECT_EQ (bell.responseDbAt (std::numeric_limits<double>::quiet_NaN()), bell.responseDbAt (1000.0));

    auto broken = bell;
    broken.stages[0].sections[0].a1 = std::numeric_limits<double>::quiet_NaN();
    // A NaN coefficient makes responseDbAt fall back to 0 dB, while an all-zero section reads the
    // -240 dB floor.
    EXPECT_EQ (broken.responseDbAt (500.0), 0.0);

    auto silent = bell;
    silent.stages[0].sections[0] = BiquadCoefficients { 0.0, 0.0, 0.0, 0.0, 0.0 };
    EXPECT_EQ (silent.responseDbAt (500.0), -240.0);

    const auto badRate = designCustomWeightingFilter (makeStandardKCustomWeighting(), std::numeric_limits<double>::infinity());
    // An infinite rate is replaced by 48000, and a rate of 1 is raised to 8000.
    EXPECT_EQ (badRate.sampleRate, 48000.0);
    EXPECT_EQ (designCustomWeightingFilter (makeStandardKCustomWeighting(), 1.0).sampleRate, 8000.0);
}
