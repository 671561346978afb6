/*
 * Converts between UTF-16 and UTF-8 by decoding one code point at a time and encoding it again;
 * broken surrogates and truncated UTF-8 sequences become U+FFFD.
 */
#include "host/Utf16.h"

namespace vst3host
{

namespace
{
// Uses 1 to 4 bytes, chosen by the code point's range; U+00E9 becomes 0xC3 0xA9.
void appendUtf8 (std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out += static_cast<char> (cp);
    }
    else if (cp < 0x800)
    {
        out += static_cast<char> (0xC0 | (cp >> 6));
        out += static_cast<char> (0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        out += static_cast<char> (0xE0 | (cp >> 12));
        out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (cp & 0x3F));
    }
    else
    {
        out += static_cast<char> (0xF0 | (cp >> 18));
        out += static_cast<char> (0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char> (0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char> (0x80 | (cp & 0x3F));
    }
}

void appendUtf16 (std::u16string& out, char32_t cp)
{
    if (cp < 0x10000)
    {
        out += static_cast<char16_t> (cp);
        return;
    }

    // A code point above the BMP becomes a surrogate pair: U+1F600 gives 0xD83D 0xDE00.
    cp -= 0x10000;
    out += static_cast<char16_t> (0xD800 + (cp >> 10));
    out += static_cast<char16_t> (0xDC00 + (cp & 0x3FF));
}

constexpr char32_t replacement = 0xFFFD;
} // namespace

std::string toUtf8 (const Steinberg::Vst::TChar* text)
{
    std::string out;

    if (text == nullptr)
        return out;

    for (auto* p = text; *p != 0; ++p)
    {
        const char32_t unit = static_cast<char16_t> (*p);

        if (unit >= 0xD800 && unit < 0xDC00)
        {
            // Reading p[1] stays inside the string, because at worst it is the terminator, which
            // is not a low surrogate.
            const char32_t low = static_cast<char16_t> (p[1]);

            if (low >= 0xDC00 && low < 0xE000)
            {
                appendUtf8 (out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++p;
                continue;
            }

            // An unpaired high surrogate becomes U+FFFD, and the next unit is then decoded on its
            // own.
            appendUtf8 (out, replacement);
        }
        else if (unit >= 0xDC00 && unit < 0xE000)
        {
            appendUtf8 (out, replacement);
        }
        else
        {
            appendUtf8 (out, unit);
        }
    }

    return out;
}

std::u16string toUtf16 (const std::string& utf8)
{
    std::u16string out;
    size_t i = 0;

    while (i < utf8.size())
    {
        const auto lead = static_cast<unsigned char> (utf8[i]);
        // The lead byte sets the sequence length and its payload bits: 0xC3 means one extra byte
        // and gives 0x03, which with 0xA9 forms 0xE9.
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);

        // A sequence running past the end gives one U+FFFD and ends the conversion.
        if (i + static_cast<size_t> (extra) >= utf8.size())
        {
            appendUtf16 (out, replacement);
            break;
        }

        for (int k = 1; k <= extra; ++k)
            cp = (cp << 6) | (static_cast<unsigned char> (utf8[i + static_cast<size_t> (k)]) & 0x3F);

        appendUtf16 (out, cp);
        i += static_cast<size_t> (extra) + 1;
    }

    return out;
}

} // namespace vst3host
