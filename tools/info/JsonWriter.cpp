/*
 * Builds indented JSON in m_text, with two fields as its whole state: m_depth, the number of open
 * brackets, and m_first, true while the innermost one has no member yet. separate runs before each
 * member or element and adds the comma, line break and key. Nothing records which kind of bracket
 * is open, so the caller must close them in the right order.
 */
#include "JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace holvek::info
{

namespace
{

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        // Where char is signed, UTF-8 bytes would be negative and pass for control characters.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (u < 0x20)
        {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        }
        else
            out += c;
    }
    return out + "\"";
}

} // namespace

void JsonWriter::separate(const char* key)
{
    if (!m_first)
        m_text += ",";
    // At depth 0 there is no line break, so the text starts with its bracket.
    if (m_depth > 0)
        m_text += "\n" + std::string(static_cast<std::size_t>(m_depth) * 2, ' ');
    m_first = false;
    if (key)
        m_text += quoted(key) + ": ";
}

void JsonWriter::open(const char* key, char bracket)
{
    separate(key);
    m_text += bracket;
    ++m_depth;
    m_first = true;
}

void JsonWriter::close(char bracket)
{
    --m_depth;
    // An empty object or array closes on the same line, as [].
    if (!m_first)
        m_text += "\n" + std::string(static_cast<std::size_t>(m_depth) * 2, ' ');
    m_text += bracket;
    // The closed bracket is itself a member of its parent, so what follows needs a comma.
    m_first = false;
}

void JsonWriter::value(const char* key, const std::string& text)
{
    separate(key);
    m_text += quoted(text);
}

void JsonWriter::value(const char* key, double number)
{
    separate(key);
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(number))
    {
        m_text += "null";
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", number);
    m_text += text;
}

void JsonWriter::value(const char* key, int number)
{
    separate(key);
    m_text += std::to_string(number);
}

void JsonWriter::value(const char* key, unsigned long number)
{
    separate(key);
    m_text += std::to_string(number);
}

void JsonWriter::value(const char* key, bool flag)
{
    separate(key);
    m_text += flag ? "true" : "false";
}

} // namespace holvek::info
