#include "XmlScan.h"

#include <cstring>

namespace holvek::internal::detail
{

namespace
{

bool isContinuation(unsigned char c)
{
    return c >= 0x80 && c <= 0xBF;
}

// The length the parser gives a character by its first byte.
int characterLength(unsigned char lead)
{
    if (lead >= 0xC0 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The parser takes every byte from 127 up for a letter.
bool isNameStart(char c)
{
    return isAsciiLetter(c) || c == '_' || static_cast<unsigned char>(c) >= 127;
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

bool startsWith(const char* p, const char* prefix)
{
    return std::strncmp(p, prefix, std::strlen(prefix)) == 0;
}

bool startsWithIgnoringCase(const char* p, const char* lowerPrefix)
{
    for (; *lowerPrefix; ++p, ++lowerPrefix)
    {
        char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c != *lowerPrefix)
            return false;
    }
    return true;
}

const char* skipWhiteSpace(const char* p)
{
    while (*p && isWhiteSpace(*p))
        ++p;
    return p;
}

// Past the first occurrence of end, or at the terminator when there is none.
const char* skipPast(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found ? found + std::strlen(end) : p + std::strlen(p);
}

// A character reference as the parser reads it at '&': "&#x" or "&#" up to the next ';', where
// everything after the last 'x' (or '#') must be a digit of the base. Null where the parser fails.
// The reference can span quotes and '<' ("&#x1\"x2;" is one reference), which is why it is followed.
const char* skipReference(const char* p)
{
    if (p[1] != '#' || !p[2])
        return p + 1;
    bool hexadecimal = p[2] == 'x';
    if (hexadecimal && !p[3])
        return nullptr;
    const char* end = std::strchr(p + (hexadecimal ? 3 : 2), ';');
    if (!end)
        return nullptr;
    for (const char* q = end - 1; *q != (hexadecimal ? 'x' : '#'); --q)
    {
        bool digit =
            (*q >= '0' && *q <= '9') || (hexadecimal && ((*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F')));
        if (!digit)
            return nullptr;
    }
    return end + 1;
}

// Text up to the closing quote (p is past the opening one); null where the parser fails.
const char* skipQuoted(const char* p, char quote)
{
    while (*p && *p != quote)
    {
        p = *p == '&' ? skipReference(p) : p + 1;
        if (!p)
            return nullptr;
    }
    return *p ? p + 1 : nullptr;
}

// One "name = value" of the declaration, as the parser reads an attribute; null where it fails.
const char* skipAttribute(const char* p)
{
    p = skipWhiteSpace(p);
    if (!isNameStart(*p))
        return nullptr;
    while (*p && isNameCharacter(*p))
        ++p;
    p = skipWhiteSpace(p);
    if (*p != '=')
        return nullptr;
    p = skipWhiteSpace(p + 1);
    if (*p == '"' || *p == '\'')
        return skipQuoted(p + 1, *p);
    for (; *p && !isWhiteSpace(*p) && *p != '/' && *p != '>'; ++p)
    {
        if (*p == '"' || *p == '\'')
            return nullptr;
    }
    return p;
}

// The declaration after "<?xml": only its version, encoding and standalone values are read as
// attributes, so only they can hold a quoted '>'. Null where the parser stops.
const char* skipDeclaration(const char* p)
{
    while (*p)
    {
        if (*p == '>')
            return p + 1;
        p = skipWhiteSpace(p);
        if (!*p)
            return nullptr;
        if (startsWithIgnoringCase(p, "version") || startsWithIgnoringCase(p, "encoding") ||
            startsWithIgnoringCase(p, "standalone"))
        {
            p = skipAttribute(p);
            if (!p)
                return nullptr;
        }
        else
        {
            while (*p && *p != '>' && !isWhiteSpace(*p))
                ++p;
        }
    }
    return nullptr;
}

// An element's start tag after '<': past its '>', with selfClosed set for "/>". Quotes can only
// open a value here (anywhere else the parser fails), so a quote starts a value to its partner.
const char* skipStartTag(const char* p, bool& selfClosed)
{
    selfClosed = false;
    while (*p)
    {
        if (*p == '"' || *p == '\'')
        {
            p = skipQuoted(p + 1, *p);
            if (!p)
                return nullptr;
        }
        else if (*p == '/' && p[1] == '>')
        {
            selfClosed = true;
            return p + 2;
        }
        else if (*p == '>')
            return p + 1;
        else
            ++p;
    }
    return nullptr;
}

} // namespace

std::size_t findBrokenCharacter(const std::string& text)
{
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;)
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int length = characterLength(c);
        if (i + length > size)
            return i;
        for (int k = 1; k < length; ++k)
        {
            if (!isContinuation(static_cast<unsigned char>(text[i + k])))
                return i;
        }
        if (c == 0xEF && i > 0)
        {
            unsigned char second = static_cast<unsigned char>(text[i + 1]);
            unsigned char third = static_cast<unsigned char>(text[i + 2]);
            if ((second == 0xBB && third == 0xBF) || (second == 0xBF && (third == 0xBE || third == 0xBF)))
                return i;
        }
        i += length;
    }
    return std::string::npos;
}

int nestingBound(const std::string& text, int limit)
{
    // The parser stops at the first NUL, as this scan does (c_str).
    const char* p = text.c_str();
    int depth = 0;
    int deepest = 0;
    while (p && *p)
    {
        if (*p == '&')
        {
            p = skipReference(p);
            continue;
        }
        if (*p != '<')
        {
            ++p;
            continue;
        }
        if (p[1] == '/')
        {
            if (depth > 0)
                --depth;
            p = skipPast(p + 2, ">");
        }
        else if (startsWithIgnoringCase(p, "<?xml"))
            p = skipDeclaration(p + 5);
        else if (startsWith(p, "<!--"))
            p = skipPast(p + 4, "-->");
        else if (startsWith(p, "<![CDATA["))
            p = skipPast(p + 9, "]]>");
        else if (isNameStart(p[1]))
        {
            ++depth;
            if (depth > deepest)
                deepest = depth;
            if (deepest > limit)
                break;
            bool selfClosed = false;
            p = skipStartTag(p + 1, selfClosed);
            if (selfClosed)
                --depth;
        }
        else
            p = skipPast(p + 1, ">");
    }
    return deepest;
}

} // namespace holvek::internal::detail
