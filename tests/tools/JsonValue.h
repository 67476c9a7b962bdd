#pragma once

// Reads a JSON text back, so that the tests check holvek-info's --json by its structure rather than
// by its characters. Just enough of JSON for that: objects, arrays, strings with the common escapes
// (\uXXXX below 0x80), numbers, true, false, null.

#include <map>
#include <string>
#include <vector>

namespace holvek::tools::test
{

struct JsonValue
{
    enum Kind
    {
        KIND_NULL,
        KIND_BOOL,
        KIND_NUMBER,
        KIND_STRING,
        KIND_ARRAY,
        KIND_OBJECT
    };
    Kind kind = KIND_NULL;
    bool flag = false;
    double number = 0.0;
    std::string text;
    std::vector<JsonValue> items;
    std::map<std::string, JsonValue> members;

    // The member, or a null value when there is none (so lookups chain).
    const JsonValue& operator[](const std::string& key) const;
    const JsonValue& operator[](std::size_t index) const;
};

// False, with the offset of the first character it could not read in error, for text that is not
// one JSON value (white space around it allowed).
bool parseJson(const std::string& text, JsonValue& value, std::string& error);

} // namespace holvek::tools::test
