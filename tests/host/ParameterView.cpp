/*
 * Reads parameter metadata, text conversions and values straight from the edit controller on every
 * call and keeps no copy; a lookup by title lists every parameter each time.
 */
#include "host/ParameterView.h"

#include "host/Utf16.h"
#include "host/Vst3Error.h"

namespace vst3host
{

using namespace Steinberg;

std::vector<ParameterInfo> ParameterView::list() const
{
    std::vector<ParameterInfo> result;

    for (int32 i = 0; i < controller.getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        // A failure at any index aborts the whole listing with Vst3Error instead of skipping that
        // parameter.
        if (controller.getParameterInfo (i, info) != kResultOk)
            throw Vst3Error ("getParameterInfo failed at index " + std::to_string (i));

        result.push_back ({ info.id, toUtf8 (info.title), toUtf8 (info.shortTitle), toUtf8 (info.units),
                            info.stepCount, info.defaultNormalizedValue, info.unitId, info.flags });
    }

    return result;
}

std::optional<ParameterInfo> ParameterView::findByTitle (const std::string& title) const
{
    // The comparison is exact and case-sensitive; when titles repeat, the lowest index wins.
    for (auto& info : list())
        if (info.title == title)
            return info;

    return std::nullopt;
}

Vst::ParamID ParameterView::idOf (const std::string& title) const
{
    if (auto info = findByTitle (title))
        return info->id;

    throw Vst3Error ("no parameter titled " + title);
}

std::string ParameterView::text (Vst::ParamID id, double normalised) const
{
    // Zero-initialised, so the buffer still holds a terminated string when the controller writes
    // nothing.
    Vst::String128 buffer {};

    if (controller.getParamStringByValue (id, normalised, buffer) != kResultOk)
        throw Vst3Error ("getParamStringByValue failed for parameter " + std::to_string (id));

    return toUtf8 (buffer);
}

std::optional<double> ParameterView::normalisedFromText (Vst::ParamID id, const std::string& text) const
{
    // The u16string's buffer ends in a terminator, which the controller needs to find the end of
    // the text.
    auto utf16 = toUtf16 (text);
    Vst::ParamValue normalised = 0.0;

    // Unlike text, a refusal here gives nullopt instead of throwing, so a caller can test whether
    // input parses.
    if (controller.getParamValueByString (id, reinterpret_cast<Vst::TChar*> (utf16.data()), normalised) != kResultOk)
        return std::nullopt;

    return normalised;
}

double ParameterView::toPlain (Vst::ParamID id, double normalised) const
{
    return controller.normalizedParamToPlain (id, normalised);
}

double ParameterView::toNormalised (Vst::ParamID id, double plain) const
{
    return controller.plainParamToNormalized (id, plain);
}

double ParameterView::value (Vst::ParamID id) const
{
    return controller.getParamNormalized (id);
}

bool ParameterView::setValue (Vst::ParamID id, double normalised)
{
    return controller.setParamNormalized (id, normalised) == kResultOk;
}

} // namespace vst3host
