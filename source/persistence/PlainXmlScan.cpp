/*
 * Checks that text is a single, bounded, plain XML document before juce::parseXML sees it.
 * isPlainXml refuses null, empty, oversized, NUL-holding or invalid UTF-8 input, then one scanner
 * pass walks the bytes with a stack of open element names. The scanner accepts an optional leading
 * declaration, one root element, quoted attributes, character data and short references. Comments,
 * CDATA, DOCTYPE and any other '<!' or '<?' markup fail, because a start tag must begin with a
 * name character. Attribute names starting with "base64:" also fail. parsePlainXml parses only
 * text that passed this check.
 */
#include "PlainXmlScan.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace
{
    // Characters a reference may span after the '&', including the ';'. For example, "&#x10FFFF;"
    // uses nine.
    constexpr size_t maxReferenceLength = 10;

    bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    bool isAsciiLetter (char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    bool isDigit (char c) noexcept { return c >= '0' && c <= '9'; }
    // Names are ASCII only, so a name that starts with a UTF-8 multibyte letter is refused.
    bool isNameStart (char c) noexcept { return isAsciiLetter (c) || c == '_' || c == ':'; }
    bool isNameChar (char c) noexcept { return isNameStart (c) || isDigit (c) || c == '-' || c == '.'; }

    // A recursive-descent check with an explicit element stack, so the check itself
    // has no recursion for hostile input to exhaust.
    class PlainXmlScanner
    {
    public:
        PlainXmlScanner (const char* text, size_t numBytes, int maxDepthToAllow)
            : p (text), end (text + numBytes), maxDepth (maxDepthToAllow) {}

        bool scanDocument()
        {
            skipSpace();
            // A declaration is recognised only at the start, with nothing but whitespace before
            // it.
            if (startsWith ("<?xml") && ! skipDeclaration())
                return false;
            skipSpace();

            if (! scanElements())
                return false;

            skipSpace();
            // Anything other than whitespace after the root element fails here, including a second
            // root.
            return p == end;
        }

    private:
        // Exactly one root element with its whole content.
        bool scanElements()
        {
            // The views point into the input text, which stays alive for the whole scan.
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
                // An attribute is accepted only after whitespace, so '<a b="1"c="2">' is refused.
                const bool spaced = skipSpace();
                if (consume ('>'))
                {
                    // The depth counts the elements already open. With maxDepth 1, '<a>' is
                    // allowed as the root, but any child element is refused.
                    if ((int) open.size() >= maxDepth)
                        return false;
                    open.push_back (name);
                    return true;
                }
                if (startsWith ("/>"))
                {
                    p += 2;
                    return (int) open.size() < maxDepth;
                }
                if (! spaced || ! scanAttribute())
                    return false;
            }
        }

        bool scanEndTag (std::vector<std::string_view>& open)
        {
            // The caller has already matched "</". The name must equal the innermost open element,
            // so '<a><b></a>' fails.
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
                // A raw '<' inside an attribute value is refused.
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
            // Reaching the end of the text while elements are still open is a failure.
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
            // 'x' is skipped only directly after '#'. The loop below then takes letters and digits
            // alike, so it checks the shape and length of a reference, not whether the entity or
            // number is known.
            if (q != limit && *q == 'x' && *first == '#')
                ++q;

            const char* digits = q;
            while (q != limit && (isAsciiLetter (*q) || isDigit (*q)))
                ++q;

            // An empty body such as "&;" or "&#;" fails, and so does a missing ';' within the
            // length limit.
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
            // The declaration must close with "?>", and no '<' may appear inside it, so it cannot
            // swallow the start of the root.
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
        const int maxDepth;
    };
}

bool isPlainXml (const char* text, size_t numBytes, PlainXmlLimits limits)
{
    if (text == nullptr || numBytes == 0 || numBytes > limits.maxBytes)
        return false;
    // Any zero byte inside the given length is refused.
    if (std::memchr (text, 0, numBytes) != nullptr)
        return false;
    if (! juce::CharPointer_UTF8::isValidString (text, (int) numBytes))
        return false;
    return PlainXmlScanner (text, numBytes, limits.maxDepth).scanDocument();
}

bool isPlainXml (const juce::String& text, PlainXmlLimits limits)
{
    return isPlainXml (text.toRawUTF8(), text.getNumBytesAsUTF8(), limits);
}

std::unique_ptr<juce::XmlElement> parsePlainXml (const juce::String& text, PlainXmlLimits limits)
{
    if (! isPlainXml (text, limits))
        return nullptr;

    // Parsing starts only after the check has passed on the same text.
    return juce::parseXML (text);
}
