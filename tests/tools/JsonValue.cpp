/*
 * A recursive-descent reader turns the text into a tree of JsonValue nodes in one pass, without a
 * separate token step. One position in the text is shared by the reading functions: each starts
 * where the last one stopped and moves it past what it took. The first failure comes back as false
 * through every level of nesting, and parseJson makes its message from the position reached. The
 * lookups then walk the finished tree without changing it.
 */
#include "JsonValue.h"

#include <cstdlib>

namespace holvek::tools::test
{

namespace
{

struct Reader
{
    // A reference, not a copy: the text has to outlive the reader.
    const std::string& text;
    std::size_t at = 0;

    void skipSpace()
    {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
            ++at;
    }
    // Leaves the position alone on a mismatch, so that the caller can try another word at the same
    // place. Near the end of the text compare sees a shorter piece, which is simply unequal.
    bool literal(const char* word)
    {
        const std::string w = word;
        if (text.compare(at, w.size(), w) != 0)
            return false;
        at += w.size();
        return true;
    }
    // Expects the opening quote at the position and ends just past the closing one. It serves both
    // keys and string values.
    bool string(std::string& out)
    {
        if (at >= text.size() || text[at] != '"')
            return false;
        ++at;
        while (at < text.size() && text[at] != '"')
        {
            // The character after a backslash is consumed together with it, so an escaped quote
            // does not end the loop: a\"b between quotes gives a"b.
            char c = text[at++];
            if (c == '\\')
            {
                if (at >= text.size())
                    return false;
                const char e = text[at++];
                switch (e)
                {
                case 'n':
                    c = '\n';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 'u':
                    if (at + 4 > text.size())
                        return false;
                    c = static_cast<char>(std::strtol(text.substr(at, 4).c_str(), nullptr, 16));
                    at += 4;
                    break;
                default:
                    c = e;
                }
            }
            out += c;
        }
        if (at >= text.size())
            return false;
        ++at;
        return true;
    }
    // Reads one value of whatever kind its first character announces, calling itself for members
    // and elements. White space after the value is left for the caller.
    bool value(JsonValue& out)
    {
        skipSpace();
        if (at >= text.size())
            return false;
        const char c = text[at];
        if (c == '{')
        {
            out.kind = JsonValue::KIND_OBJECT;
            ++at;
            skipSpace();
            // The empty object is settled before the loop, which insists on a key each time round;
            // so {"a":1,} fails at the brace after the comma.
            if (at < text.size() && text[at] == '}')
                return ++at, true;
            for (;;)
            {
                skipSpace();
                std::string key;
                if (!string(key))
                    return false;
                skipSpace();
                if (at >= text.size() || text[at++] != ':')
                    return false;
                if (!value(out.members[key]))
                    return false;
                skipSpace();
                if (at < text.size() && text[at] == ',')
                {
                    ++at;
                    continue;
                }
                return at < text.size() && text[at++] == '}';
            }
        }
        if (c == '[')
        {
            out.kind = JsonValue::KIND_ARRAY;
            ++at;
            skipSpace();
            if (at < text.size() && text[at] == ']')
                return ++at, true;
            for (;;)
            {
                // The element is added first and filled in place. Nested calls grow only that
                // element's own lists, so the reference from back() stays valid.
                out.items.emplace_back();
                if (!value(out.items.back()))
                    return false;
                skipSpace();
                if (at < text.size() && text[at] == ',')
                {
                    ++at;
                    continue;
                }
                return at < text.size() && text[at++] == ']';
            }
        }
        if (c == '"')
        {
            out.kind = JsonValue::KIND_STRING;
            return string(out.text);
        }
        if (literal("true") || literal("false"))
        {
            out.kind = JsonValue::KIND_BOOL;
            // Both words end in e, so the letter before it decides: u in "true", s in "false".
            out.flag = text[at - 1] == 'e' && text[at - 2] == 'u';
            return true;
        }
        if (literal("null"))
            return true;
        const char* begin = text.c_str() + at;
        char* end = nullptr;
        // What is left must be a number. strtod stops by itself at the first character that does
        // not belong to one, and an unmoved end means there was none.
        out.number = std::strtod(begin, &end);
        if (end == begin)
            return false;
        out.kind = JsonValue::KIND_NUMBER;
        at += static_cast<std::size_t>(end - begin);
        return true;
    }
};

} // namespace

const JsonValue& JsonValue::operator[](const std::string& key) const
{
    // One shared empty value answers each failed lookup. It has no members either, so a chain such
    // as ["a"]["b"] ends here again instead of failing.
    static const JsonValue none;
    const auto found = members.find(key);
    return found == members.end() ? none : found->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const
{
    static const JsonValue none;
    return index < items.size() ? items[index] : none;
}

bool parseJson(const std::string& text, JsonValue& value, std::string& error)
{
    Reader reader{text};
    // Clears what an earlier parse left. After a failure the value holds the part read so far.
    value = JsonValue();
    if (!reader.value(value))
    {
        error = "unreadable at offset " + std::to_string(reader.at);
        return false;
    }
    // For "{} x" the value ends at 2, the space is skipped, and the x at offset 3 is reported as
    // extra text.
    reader.skipSpace();
    if (reader.at != text.size())
    {
        error = "more after the value at offset " + std::to_string(reader.at);
        return false;
    }
    return true;
}

} // namespace holvek::tools::test
