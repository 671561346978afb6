/*
 * Finds the characters a font would draw as its missing-glyph box. It compares each character's
 * glyph outline with the outline of a private-use code point, and treats two outlines as equal
 * when their bounds and path lengths match. outlineOf returns the empty outline when the face
 * yields no glyph or no outline, so such characters also match a box that is itself empty.
 */
#include "uisupport/GlyphCheck.h"

namespace uitest
{
    namespace
    {
        // A glyph's outline, as its bounds and its length: enough to tell shapes apart.
        struct Outline
        {
            juce::Rectangle<float> bounds;
            float length = 0.0f;
            bool operator== (const Outline& other) const { return bounds == other.bounds && length == other.length; }
        };

        Outline outlineOf (juce::Typeface& face, juce::juce_wchar character)
        {
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            face.getGlyphPositions (juce::String::charToString (character), glyphs, offsets);

            juce::Path path;
            if (glyphs.isEmpty() || ! face.getOutlineForGlyph (glyphs.getFirst(), path))
                return {};

            return { path.getBounds(), path.getLength() };
        }
    }

    juce::String missingGlyphs (const juce::Font& font, const juce::String& text)
    {
        auto face = font.getTypefacePtr();

        // With no typeface, every character of the text is reported missing.
        if (face == nullptr)
            return text;

        // A private-use code point no face here defines: its shape is the missing-glyph box.
        const auto box = outlineOf (*face, 0xf8ff);
        juce::String missing;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (juce::CharacterFunctions::isWhitespace (c) || c < 0x20)
                continue;

            if (outlineOf (*face, c) == box && ! missing.containsChar (c))
                missing += juce::String::charToString (c);
        }

        return missing;
    }
}
