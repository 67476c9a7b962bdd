#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <sstream>
#include <string>

namespace holvek::common::test
{

// A value written to a stream, and the exact text that must come out.
struct TextCase
{
    const char* name;
    std::function<void(std::ostream&)> write;
    std::string text;
};

// Writes a copy of value with its stream-insertion operator.
template <typename T> std::function<void(std::ostream&)> writes(T value)
{
    return [value](std::ostream& stream) { stream << value; };
}

inline std::string written(const TextCase& textCase)
{
    std::ostringstream stream;
    textCase.write(stream);
    return stream.str();
}

} // namespace holvek::common::test
