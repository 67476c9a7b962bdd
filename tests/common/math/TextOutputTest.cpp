/*
 * Checks the exact text that the math types produce when inserted into a stream. A table pairs a
 * function that writes to a stream with the text expected from it, and one parameterised test runs
 * each row and compares the two strings. Seven rows wrap a plain value with writes; the two
 * fixed-format rows bring their own lambda, because they must set the number format before the
 * value goes out.
 */
#include "TextCase.h"

#include "holvek/test/CaseName.h"

#include "holvek/common/Degree.h"
#include "holvek/common/Matrix3.h"
#include "holvek/common/Matrix4.h"
#include "holvek/common/Radian.h"
#include "holvek/common/Vector2.h"
#include "holvek/common/Vector3.h"
#include "holvek/common/Vector4.h"

#include <gtest/gtest.h>

#include <iomanip>

namespace holvek::common
{
namespace
{

using test::TextCase;
using test::writes;

// writes stores a copy of its argument, so the temporaries built here may be gone by the time the
// tests run.
const TextCase TEXT_CASES[] = {
    {"radian", writes(Radian(1.5f)), "Radian(1.5)"},
    {"degree", writes(Degree(-90.0f)), "Degree(-90)"},
    {"vector2", writes(Vector2(1.0f, -2.5f)), "Vector2(1, -2.5)"},
    {"vector3", writes(Vector3(1.0f, 2.0f, 3.0f)), "Vector3(1, 2, 3)"},
    {"vector4", writes(Vector4(1.0f, 2.0f, 3.0f, 0.25f)), "Vector4(1, 2, 3, 0.25)"},
    {"matrix3", writes(Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)), "Matrix3(1, 2, 3, 4, 5, 6, 7, 8, 9)"},
    // Every element, the last of a row included, is followed by one blank.
    {"matrix4", writes(Matrix4(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)),
     "Matrix4( row0{1 2 3 4 } row1{5 6 7 8 } row2{9 10 11 12 } row3{13 14 15 16 })"},
    // The components follow the stream's own float formatting.
    {"vector3_fixed",
     [](std::ostream& stream) { stream << std::fixed << std::setprecision(2) << Vector3(1.0f, 0.5f, -3.0f); },
     "Vector3(1.00, 0.50, -3.00)"},
    {"matrix4_fixed", [](std::ostream& stream) { stream << std::fixed << std::setprecision(1) << Matrix4::IDENTITY(); },
     "Matrix4( row0{1.0 0.0 0.0 0.0 } row1{0.0 1.0 0.0 0.0 } row2{0.0 0.0 1.0 0.0 } row3{0.0 0.0 0.0 1.0 })"},
};

struct TextOutput : testing::TestWithParam<TextCase>
{
};

TEST_P(TextOutput, WritesPrefixComponentsAndClosingParenthesis)
{
    // Every case gets a new string stream, so std::fixed and the precision of one row cannot leak
    // into another.
    EXPECT_EQ(test::written(GetParam()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Types, TextOutput, testing::ValuesIn(TEXT_CASES), holvek::test::CaseName());

} // namespace
} // namespace holvek::common
