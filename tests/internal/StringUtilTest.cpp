/*
 * Checks that the case converters return the number of characters written without the terminator,
 * "kalman" giving 6, and that an empty or null source gives 0 and leaves the destination as it
 * was.
 */
#include "holvek/internal/StringUtil.h"

#include <gtest/gtest.h>

namespace holvek::internal
{
namespace
{

TEST(StringUtil, ConvertsAndTerminates)
{
    char buffer[16];
    EXPECT_EQ(StringUtil::toUpper("kalman", buffer), 6);
    EXPECT_STREQ(buffer, "KALMAN");
    EXPECT_EQ(StringUtil::toLower("HeUrIsTiC 1", buffer), 11);
    EXPECT_STREQ(buffer, "heuristic 1");
}

TEST(StringUtil, EmptyOrNullInputWritesNothing)
{
    char buffer[4] = {'x', 'y', 'z', '\0'};
    EXPECT_EQ(StringUtil::toUpper("", buffer), 0);
    EXPECT_STREQ(buffer, "xyz");
    EXPECT_EQ(StringUtil::toUpper(nullptr, buffer), 0);
    EXPECT_EQ(StringUtil::toLower("abc", nullptr), 0);
    EXPECT_STREQ(buffer, "xyz");
}

} // namespace
} // namespace holvek::internal
