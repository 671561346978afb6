#include "StateBlobValidation.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{
    constexpr uint32_t blobMagic = 0x21324356; // "VC2!"
    constexpr size_t headerBytes = 8;
    constexpr size_t maxReferenceLength = 10;

    uint32_t readLittleEndian32 (const uint8_t* bytes) noexcept
    {
        return (uint32_t) bytes[0] | ((uint32_t) bytes[1] << 8) | ((uint32_t) bytes[2] << 16) | ((uint32_t) bytes[3] << 24);
    }

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isAsciiLetter (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
    bool isNameStart (char c) noexcept { return isAsciiLetter (c) || c == '_' || c == ':'; }
    bool isNameChar (char c) noexcept { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

    // A recursive-descent check with an explicit element stack, so the check itself
    // has no recursion for hostile input to exhaust.
    class PlainXmlScanner
    {
    public:
        PlainXmlScanner (const char* text, size_t numBytes) : p (text), end (text + numBytes) {}

        bool scanDocument()
        {
            skipSpace();
            if (startsWith ("<?xml") && ! skipDeclaration())
                return false;
            skipSpace();

            if (! scanElements())
                return false;

            skipSpace();
            return p == end;
        }

    private:
        // Exactly one root element with its whole content.
        bool scanElements()
        {
            std::vector<std::string_view> open;

            if (! scanStartTag (open))
                return false;

            while (! open.empty())
            {
                if (! scanCharacterData())
                    return false;
                if (startsWith ("</"))
                {
                    if (! scanEndTag (open))
                        return false;
                }
                else if (! scanStartTag (open))
                {
                    return false;
                }
            }
            return true;
        }

        bool scanStartTag (std::vector<std::string_view>& open)
        {
            if (! consume ('<'))
                return false;

            const auto name = scanName();
            if (name.empty())
                return false;

            for (;;)
            {
                const bool spaced = skipSpace();
                if (consume ('>'))
                {
                    if ((int) open.size() >= StateBlobLimits::maxDepth)
                        return false;
                    open.push_back (name);
                    return true;
                }
                if (startsWith ("/>"))
                {
                    p += 2;
                    return (int) open.size() < StateBlobLimits::maxDepth;
                }
                if (! spaced || ! scanAttribute())
                    return false;
            }
        }

        bool scanEndTag (std::vector<std::string_view>& open)
        {
            p += 2;
            const auto name = scanName();
            skipSpace();
            if (name != open.back() || ! consume ('>'))
                return false;
            open.pop_back();
            return true;
        }

        bool scanAttribute()
        {
            const auto name = scanName();
            if (name.empty() || name.substr (0, 7) == "base64:")
                return false;

            skipSpace();
            if (! consume ('='))
                return false;
            skipSpace();

            if (p == end || (*p != '"' && *p != '\''))
                return false;

            const char quote = *p++;
            while (p != end && *p != quote)
            {
                if (*p == '<')
                    return false;
                if (*p != '&')
                    ++p;
                else if (! scanReference())
                    return false;
            }
            return consume (quote);
        }

        // Text between tags, up to the next '<'.
        bool scanCharacterData()
        {
            while (p != end && *p != '<')
            {
                if (*p == '&')
                {
                    if (! scanReference())
                        return false;
                }
                else
                {
                    ++p;
                }
            }
            return p != end;
        }

        // "&name;" or "&#digits;" / "&#xhex;", short; leaves p after the ';'.
        bool scanReference()
        {
            const char* q = p + 1;
            const char* limit = end - q > (std::ptrdiff_t) maxReferenceLength ? q + maxReferenceLength : end;
            const char* first = q;

            if (q != limit && *q == '#')
                ++q;
            if (q != limit && *q == 'x' && *first == '#')
                ++q;

            const char* digits = q;
            while (q != limit && (isAsciiLetter (*q) || isDigit (*q)))
                ++q;

            if (q == digits || q == limit || *q != ';')
                return false;

            p = q + 1;
            return true;
        }

        std::string_view scanName()
        {
            const char* start = p;
            if (p == end || ! isNameStart (*p))
                return {};
            while (p != end && isNameChar (*p))
                ++p;
            return { start, (size_t) (p - start) };
        }

        bool skipDeclaration()
        {
            const std::string_view rest (p, (size_t) (end - p));
            const auto close = rest.find ("?>");
            if (close == std::string_view::npos || rest.substr (0, close).find ('<', 1) != std::string_view::npos)
                return false;
            p += close + 2;
            return true;
        }

        bool skipSpace()
        {
            const char* start = p;
            while (p != end && isSpace (*p))
                ++p;
            return p != start;
        }

        bool startsWith (std::string_view prefix) const
        {
            return (size_t) (end - p) >= prefix.size() && std::memcmp (p, prefix.data(), prefix.size()) == 0;
        }

        bool consume (char c)
        {
            if (p == end || *p != c)
                return false;
            ++p;
            return true;
        }

        const char* p;
        const char* end;
    };
}

bool isPlainStateXml (const char* text, size_t numBytes)
{
    if (numBytes == 0 || numBytes > StateBlobLimits::maxTextBytes)
        return false;
    if (! juce::CharPointer_UTF8::isValidString (text, (int) numBytes))
        return false;
    return PlainXmlScanner (text, numBytes).scanDocument();
}

juce::ValueTree readStateBlobTree (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= (int) headerBytes)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    if (readLittleEndian32 (bytes) != blobMagic)
        return {};

    const auto length = (int32_t) readLittleEndian32 (bytes + 4);
    if (length <= 0)
        return {};

    const auto* text = reinterpret_cast<const char*> (bytes + headerBytes);
    auto numBytes = std::min ((size_t) length, (size_t) sizeInBytes - headerBytes);

    // The text ends at the first zero byte, as the framework's reader would take it.
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, numBytes)))
        numBytes = (size_t) (zero - text);

    if (! isPlainStateXml (text, numBytes))
        return {};

    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, (int) numBytes));
    if (xml == nullptr)
        return {};

    return juce::ValueTree::fromXml (*xml);
}
