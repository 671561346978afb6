/*
 * Decodes untrusted UTF-8 by hand, one code point at a time through decodeAt. Ill-formed input can
 * then either be refused outright (decodeStrictUtf8) or turned into displayable text
 * (cleanForDisplay). The other two helpers work on text that is already decoded. jsonNestingWithin
 * scans a JSON string for its bracket depth without parsing it. escapeMarkup percent-encodes the
 * characters an XML reader treats as markup.
 */
#include "UntrustedText.h"

namespace untrustedtext
{
    namespace
    {
        constexpr juce::juce_wchar replacementCharacter = 0xfffd;

        // One decoded code point, or none when the sequence at `pos` is ill-formed;
        // `length` is how many bytes to step over either way.
        struct Decoded
        {
            std::optional<juce::juce_wchar> codePoint;
            size_t length = 1;
        };

        // Reads a lead byte, then exactly as many continuation bytes as the lead announces. On a
        // missing or wrong continuation byte, length stops just before that byte, so the next call
        // looks at it afresh. Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9 with
        // length 2. C0 80 also assembles, to 0, but it is below the two-byte minimum of 0x80 and
        // is refused as overlong.
        Decoded decodeAt (const juce::uint8* bytes, size_t size, size_t pos)
        {
            const auto lead = bytes[pos];

            if (lead < 0x80)
                return { (juce::juce_wchar) lead, 1 };

            int extra = 0;
            juce::juce_wchar value = 0, minimum = 0;

            // Lead bytes 0x80-0xBF (stray continuations) and 0xF8-0xFF match no pattern, so each
            // counts as one bad byte.
            if      ((lead & 0xe0) == 0xc0) { extra = 1; value = lead & 0x1f; minimum = 0x80; }
            else if ((lead & 0xf0) == 0xe0) { extra = 2; value = lead & 0x0f; minimum = 0x800; }
            else if ((lead & 0xf8) == 0xf0) { extra = 3; value = lead & 0x07; minimum = 0x10000; }
            else                            return { std::nullopt, 1 };

            size_t length = 1;

            for (int i = 0; i < extra; ++i, ++length)
            {
                if (pos + length >= size || (bytes[pos + length] & 0xc0) != 0x80)
                    return { std::nullopt, length };

                value = (value << 6) | (bytes[pos + length] & 0x3f);
            }

            const bool surrogate = value >= 0xd800 && value <= 0xdfff;

            if (value < minimum || surrogate || value > 0x10ffff)
                return { std::nullopt, length };

            return { value, length };
        }

        bool isControl (juce::juce_wchar c)
        {
            return c < 0x20 || (c >= 0x7f && c <= 0x9f);
        }
    }

    std::optional<juce::String> decodeStrictUtf8 (const void* data, size_t numBytes)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);

        for (size_t pos = 0; pos < numBytes;)
        {
            const auto decoded = decodeAt (bytes, numBytes, pos);

            // Every byte is checked before any String is built, so fromUTF8 only ever sees input
            // that already passed. A NUL is refused even when it is well-formed.
            if (! decoded.codePoint.has_value() || *decoded.codePoint == 0)
                return std::nullopt;

            pos += decoded.length;
        }

        return juce::String::fromUTF8 (static_cast<const char*> (data), (int) numBytes);
    }

    juce::String cleanForDisplay (const void* data, size_t numBytes, int maxCharacters)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);
        juce::String text;
        int count = 0;

        // count rises once per code point, whether or not it was replaced, so a maxCharacters of
        // zero or less returns empty text.
        for (size_t pos = 0; pos < numBytes && count < maxCharacters; ++count)
        {
            const auto decoded = decodeAt (bytes, numBytes, pos);
            const auto c = decoded.codePoint.value_or (replacementCharacter);
            text << juce::String::charToString (isControl (c) ? juce::juce_wchar (' ') : c);
            pos += decoded.length;
        }

        return text;
    }

    bool jsonNestingWithin (const juce::String& json, int maxDepth)
    {
        int depth = 0;
        bool inString = false, escaped = false;

        for (auto p = json.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto c = *p;

            if (inString)
            {
                if (escaped)          escaped = false;
                else if (c == '\\')   escaped = true;
                else if (c == '"')    inString = false;
            }
            else if (c == '"')
            {
                inString = true;
            }
            else if (c == '{' || c == '[')
            {
                // Depth rises on each opener outside a string; for example {"a":[1]} reaches 2.
                // The scan stops at the first opener past maxDepth. Escapes are tracked so that a
                // \" inside a string does not end it.
                if (++depth > maxDepth)
                    return false;
            }
            else if (c == '}' || c == ']')
            {
                --depth;
            }
        }

        return true;
    }

    juce::String escapeMarkup (const juce::String& text)
    {
        // "%" goes first: replacing it after the others would turn the %3C already written into
        // %253C.
        return text.replace ("%", "%25").replace ("<", "%3C").replace (">", "%3E").replace ("&", "%26");
    }
}
