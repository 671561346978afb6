/*
 * Turns six band descriptions into fixed cascades of second-order sections at a sanitised sample
 * rate. designCustomWeightingFilter copies and sanitises the settings, then designStage picks a
 * design by band type: pass bands become cascades whose length follows the slope, shelves and
 * bells become one section each, and tilt becomes a chain of octave-spaced steps plus a gain trim.
 * Every corner goes through prewarp, so the bilinear transform puts it at the requested frequency.
 * Sections are added through FilterStage::append, which ignores any beyond the stage's capacity.
 */
#include "engine/weighting/CustomWeightingDesign.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = kweighting::kPi;
    constexpr double butterworthQ = 0.7071067811865476;
    constexpr double cornerQ = 0.5;
    constexpr double maxPassSlope = 96.0;
    constexpr int tiltSections = 12;

    // tan(pi f / fs) is 1 at f = fs/4 and grows without bound toward fs/2, which is why corners
    // are clamped below 0.49 fs before they get here.
    double prewarp (double frequencyHz, double fs) noexcept { return std::tan (pi * frequencyHz / fs); }

    // Keeps prewarp finite and positive; at 48 kHz a 30 kHz corner becomes 23520 Hz and a 0.2 Hz
    // corner becomes 1 Hz.
    double clampCorner (double frequencyHz, double fs) noexcept { return std::clamp (frequencyHz, 1.0, 0.49 * fs); }

    // The coefficients sum to 4k²/a0 in both numerator and denominator, so the gain at DC is
    // exactly 1; b0 - b1 + b2 is 0, so the gain at Nyquist is 0.
    BiquadCoefficients designLowPassSection (double f, double q, double fs) noexcept
    {
        const auto k = prewarp (f, fs);
        const auto a0 = 1.0 + k / q + k * k;
        BiquadCoefficients c;
        c.b0 = k * k / a0;
        c.b1 = 2.0 * k * k / a0;
        c.b2 = k * k / a0;
        c.a1 = 2.0 * (k * k - 1.0) / a0;
        c.a2 = (1.0 - k / q + k * k) / a0;
        return c;
    }

    // A pole pair at fp and a zero pair at fz: a step between the two corners,
    // with unity gain kept at DC or at Nyquist.
    BiquadCoefficients designCornerSection (double fz, double fp, double qz, double qp,
                                            bool unityAtDc, double fs) noexcept
    {
        const auto kz = prewarp (fz, fs), kp = prewarp (fp, fs);
        // At DC the numerator sums to 4kz²/a0 and the denominator to 4kp²/a0, so g = kp²/kz² gives
        // unity at DC. At Nyquist both sums equal 4/a0, so g = 1 gives unity there instead.
        const auto g = unityAtDc ? (kp * kp) / (kz * kz) : 1.0;
        const auto a0 = 1.0 + kp / qp + kp * kp;
        BiquadCoefficients c;
        c.b0 = g * (1.0 + kz / qz + kz * kz) / a0;
        c.b1 = 2.0 * g * (kz * kz - 1.0) / a0;
        c.b2 = g * (1.0 - kz / qz + kz * kz) / a0;
        c.a1 = 2.0 * (kp * kp - 1.0) / a0;
        c.a2 = (1.0 - kp / qp + kp * kp) / a0;
        return c;
    }

    // Swaps numerator and denominator and divides through by the old b0 so that the new leading
    // denominator coefficient is 1; the result is the reciprocal response and needs a nonzero b0.
    BiquadCoefficients invertSection (const BiquadCoefficients& s) noexcept
    {
        BiquadCoefficients c;
        c.b0 = 1.0 / s.b0;
        c.b1 = s.a1 / s.b0;
        c.b2 = s.a2 / s.b0;
        c.a1 = s.b1 / s.b0;
        c.a2 = s.b2 / s.b0;
        return c;
    }

    // Quality of section k of an order-N Butterworth cascade.
    double butterworthSectionQ (int k, double order) noexcept
    {
        // The cap at pi/2 keeps the angle valid when a fractional order makes k exceed the last
        // full section. For order 4 and k = 1, the angle is 3pi/8, sin is about 0.924 and Q is
        // about 0.541.
        const auto angle = std::min ((2.0 * k + 1.0) * pi / (2.0 * order), pi / 2.0);
        return std::clamp (1.0 / (2.0 * std::sin (angle)), 0.1, 40.0);
    }

    // Slope S dB/oct = order S/6: whole second-order sections for the even part,
    // then six staggered pole-zero steps (two octaves apart) for any remainder.
    void designPassCascade (FilterStage& stage, bool lowPass, double slope, double f, double q, double fs) noexcept
    {
        stage.sectionCount = 0;
        // For example, 30 dB/oct gives order 5, which is two full sections (24 dB/oct) and a
        // remainder of 0.5 of a section.
        const auto order = std::clamp (slope, 0.0, maxPassSlope) / 6.0;

        if (order <= 1e-9)
            return;

        // The small epsilon stops an order computed as 3.9999999 from losing a whole section.
        const auto fullSections = (int) std::floor (order / 2.0 + 1e-9);

        for (int k = 0; k < fullSections; ++k)
        {
            // Only the first section takes the user's Q; the later ones use Butterworth Qs for
            // their index, so q shapes the corner while the rest of the cascade keeps its shape.
            const auto sectionQ = k == 0 ? std::clamp (q, 0.1, 40.0) : butterworthSectionQ (k, order);
            stage.append (lowPass ? designLowPassSection (f, sectionQ, fs)
                                  : makeKHighPassCoefficients (fs, f, sectionQ));
        }

        // Half the leftover order, in the range 0 up to but not including 1: the fraction of one
        // more second-order section that the steps must imitate.
        const auto remainder = (order - 2.0 * fullSections) / 2.0;

        if (remainder <= 1e-6)
            return;

        const auto ratio = lowPass ? 4.0 : 0.25;

        for (int j = 0; j < 6 && stage.sectionCount < FilterStage::maxSections; ++j)
        {
            const auto poleHz = f * std::pow (ratio, j);
            // The zero sits remainder times two octaves from the pole, so each step changes the
            // gain by about 24 r dB. One step every two octaves then averages about 12 r dB/oct.
            // With r = 0.5 that is about 6 dB/oct, which completes the 30 dB/oct example.
            const auto zeroHz = poleHz * std::pow (ratio, remainder);
            // When there are no full sections, the first step carries the corner. Its pole Q is
            // scaled so that q equal to butterworthQ gives cornerQ, and other values of q still
            // sharpen or soften the corner.
            const auto poleQ = (j == 0 && fullSections == 0) ? std::clamp (q * cornerQ / butterworthQ, 0.1, 40.0)
                                                            : cornerQ;
            // lowPass doubles as unityAtDc: low-pass steps keep unity at DC and fall above, while
            // high-pass steps keep unity at Nyquist and fall below.
            stage.append (designCornerSection (clampCorner (zeroHz, fs), clampCorner (poleHz, fs),
                                               cornerQ, poleQ, lowPass, fs));
        }
    }

    // Twelve octave-spaced shelving steps give a straight tilt of about G/10 dB
    // per octave; a final gain section puts the pivot frequency at 0 dB.
    void designTiltStage (FilterStage& stage, double gainDb, double pivotHz, double fs) noexcept
    {
        stage.sectionCount = 0;

        if (std::abs (gainDb) < 1e-6)
            return;

        // Each step spans share octaves and is worth about 12·share dB, one octave apart, so the
        // slope is about |G|/log2(1000) dB/oct. That makes G the tilt across a 1000:1 span. For
        // example, G = 6 gives share ≈ 0.05 and gamma ≈ 0.966.
        const auto share = std::clamp (std::abs (gainDb) / (12.0 * std::log2 (1000.0)), 0.0, 1.0);
        const auto gamma = std::pow (0.5, share);
        // At 48 kHz, top is 11040 Hz, and the twelve poles run down to top/2048 ≈ 5.4 Hz.
        const auto top = std::min (0.23 * fs, 20000.0);

        for (int i = 0; i < tiltSections; ++i)
        {
            const auto poleHz = top * std::pow (0.5, i);
            const auto corner = designCornerSection (clampCorner (poleHz * gamma, fs), clampCorner (poleHz, fs),
                                                     cornerQ, cornerQ, false, fs);
            // A corner with unity at Nyquist rises toward high frequencies; inverting it makes a
            // negative gain fall toward high frequencies instead.
            stage.append (gainDb > 0.0 ? corner : invertSection (corner));
        }

        const auto pivot = std::clamp (pivotHz, 0.0, 0.499999 * fs);
        double magnitude = 1.0;

        // A failed, non-finite or zero measurement leaves the trim at 1, so the stage is appended
        // without pivot correction.
        if (! multiplyByStageMagnitude (stage, 2.0 * pi * pivot / fs, magnitude)
            || ! std::isfinite (magnitude) || magnitude <= 0.0)
            magnitude = 1.0;

        BiquadCoefficients gain;
        // Scaling by the reciprocal of the measured magnitude makes the whole stage read 0 dB at
        // the pivot.
        gain.b0 = 1.0 / magnitude;
        stage.append (gain);
    }

    BiquadCoefficients designLowShelf (double f, double gainDb, double q, double fs) noexcept
    {
        // a is 10^(gain/40), so the shelf's plateau is a², which equals the requested gain in dB;
        // 6 dB gives a ≈ 1.413.
        const auto a = std::pow (10.0, gainDb / 40.0);
        const auto w0 = 2.0 * pi * f / fs;
        const auto alpha = std::sin (w0) / (2.0 * q);
        const auto c = std::cos (w0);
        const auto twoRootAAlpha = 2.0 * std::sqrt (a) * alpha;
        const auto a0 = (a + 1.0) + (a - 1.0) * c + twoRootAAlpha;
        BiquadCoefficients s;
        s.b0 = a * ((a + 1.0) - (a - 1.0) * c + twoRootAAlpha) / a0;
        s.b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c) / a0;
        s.b2 = a * ((a + 1.0) - (a - 1.0) * c - twoRootAAlpha) / a0;
        s.a1 = -2.0 * ((a - 1.0) + (a + 1.0) * c) / a0;
        s.a2 = ((a + 1.0) + (a - 1.0) * c - twoRootAAlpha) / a0;
        return s;
    }

    BiquadCoefficients designBell (double f, double gainDb, double q, double fs) noexcept
    {
        // At w0 the gain is (1 + alpha·a)/(1 + alpha/a) = a², so the bell peaks at gainDb; 0 dB
        // gives a = 1, and the numerator then equals the denominator.
        const auto a = std::pow (10.0, gainDb / 40.0);
        const auto w0 = 2.0 * pi * f / fs;
        const auto alpha = std::sin (w0) / (2.0 * q);
        const auto c = std::cos (w0);
        const auto a0 = 1.0 + alpha / a;
        BiquadCoefficients s;
        s.b0 = (1.0 + alpha * a) / a0;
        s.b1 = -2.0 * c / a0;
        s.b2 = (1.0 - alpha * a) / a0;
        s.a1 = -2.0 * c / a0;
        s.a2 = (1.0 - alpha / a) / a0;
        return s;
    }

    void designStage (FilterStage& stage, const CustomWeightedRmsBand& band, double fs) noexcept
    {
        using Type = CustomWeightedRmsBand::Type;
        // A band type not handled by the switch leaves its stage without sections.
        const auto f = std::clamp (band.frequencyHz, 5.0, 0.49 * fs);

        switch (band.type)
        {
            case Type::highPass:  designPassCascade (stage, false, band.slopeDbPerOct, f, band.q, fs); break;
            case Type::lowPass:   designPassCascade (stage, true, band.slopeDbPerOct, f, band.q, fs); break;
            case Type::lowShelf:  stage.append (designLowShelf (f, band.gainDb, band.q, fs)); break;
            case Type::bell:      stage.append (designBell (f, band.gainDb, band.q, fs)); break;
            case Type::highShelf: stage.append (makeKShelfCoefficients (fs, f, band.gainDb, band.q,
                                                                        kweighting::shelfVbExponent)); break;
            case Type::tilt:      designTiltStage (stage, band.gainDb, f, fs); break;
            default: break;
        }
    }
}

CustomWeightingFilter designCustomWeightingFilter (const CustomWeightedRmsSettings& settings,
                                                   double sampleRate) noexcept
{
    auto sanitised = settings;
    sanitizeCustomWeighting (sanitised);

    CustomWeightingFilter filter;
    filter.sampleRate = sanitizeWeightingSampleRate (sampleRate);

    // Each stage takes the band of the same index; a disabled band leaves its stage disabled and
    // empty, and responseDbAt skips it.
    for (size_t i = 0; i < filter.stages.size(); ++i)
    {
        const auto& band = sanitised.bands[i];
        auto& stage = filter.stages[i];
        stage.enabled = band.enabled;

        if (band.enabled)
            designStage (stage, band, filter.sampleRate);
    }

    return filter;
}
