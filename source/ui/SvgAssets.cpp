/*
 * Looks up an embedded resource by name and parses it into a Drawable. The second overload also
 * recolours its black to the given colour.
 */
#include "ui/SvgAssets.h"

#include "BinaryData.h"

std::unique_ptr<juce::Drawable> loadSvgResource (const char* resourceName)
{
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceName, size);

    // An unknown name or an empty resource yields null without attempting a parse.
    if (data == nullptr || size <= 0)
        return nullptr;

    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

std::unique_ptr<juce::Drawable> loadSvgResource (const char* resourceName, juce::Colour colour)
{
    auto drawable = loadSvgResource (resourceName);

    if (drawable != nullptr)
        drawable->replaceColour (juce::Colours::black, colour);

    return drawable;
}
