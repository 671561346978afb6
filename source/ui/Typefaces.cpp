/*
 * Parses each embedded font file into a Typeface on first request and hands out the same shared
 * pointer on every later call. getMonoTypefaceForStyle picks the bold or regular monospace face
 * from the bold bit of JUCE style flags.
 */
#include "ui/Typefaces.h"

#include "BinaryData.h"

namespace
{
    juce::Typeface::Ptr loadTypeface (const char* data, int size)
    {
        // The embedded sizes come as int and are cast for createSystemTypefaceFor, which builds
        // the face from the bytes in memory.
        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }
}

// Function-local statics: created on first call (thread-safe), released at unload.
juce::Typeface::Ptr getSansTypeface()
{
    // The pointer is returned by value, so each caller holds its own reference to the one shared
    // face.
    static const auto face = loadTypeface (BinaryData::DINishRegular_otf, BinaryData::DINishRegular_otfSize);
    return face;
}

juce::Typeface::Ptr getSansBoldTypeface()
{
    static const auto face = loadTypeface (BinaryData::DINishBold_otf, BinaryData::DINishBold_otfSize);
    return face;
}

juce::Typeface::Ptr getWideSansTypeface()
{
    static const auto face = loadTypeface (BinaryData::DINishExpandedRegular_otf, BinaryData::DINishExpandedRegular_otfSize);
    return face;
}

juce::Typeface::Ptr getMonoTypeface()
{
    static const auto face = loadTypeface (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr getMonoBoldTypeface()
{
    static const auto face = loadTypeface (BinaryData::JetBrainsMonoBold_ttf, BinaryData::JetBrainsMonoBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getJapaneseTypeface()
{
    static const auto face = loadTypeface (BinaryData::IBMPlexSansJPRegular_ttf, BinaryData::IBMPlexSansJPRegular_ttfSize);
    return face;
}

juce::Typeface::Ptr getJapaneseBoldTypeface()
{
    static const auto face = loadTypeface (BinaryData::IBMPlexSansJPBold_ttf, BinaryData::IBMPlexSansJPBold_ttfSize);
    return face;
}

juce::Typeface::Ptr getMonoTypefaceForStyle (int styleFlags)
{
    // Style bits other than bold, such as italic, have no effect on the choice.
    return (styleFlags & juce::Font::bold) != 0 ? getMonoBoldTypeface() : getMonoTypeface();
}
