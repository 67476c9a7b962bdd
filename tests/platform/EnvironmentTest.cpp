/*
 * Checks variable lookup through an output string and a true or false result, with changes made
 * through a ScopedEnvironment local to each test.
 */
#include "holvek/platform/Environment.h"
#include "holvek/test/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace holvek::platform
{
namespace
{

TEST(Environment, SetVariablesAreSeenAndRemovedOnesAreNot)
{
    test::ScopedEnvironment environment;
    environment.set("HOLVEK_TEST_VARIABLE", "value one");
    std::string value = "before";
    ASSERT_TRUE(getEnvironmentVariable("HOLVEK_TEST_VARIABLE", value));
    EXPECT_EQ(value, "value one");
    environment.unset("HOLVEK_TEST_VARIABLE");
    // A fresh marker shows that a failed lookup leaves the output alone, rather than clearing it
    // or repeating "value one".
    value = "kept";
    EXPECT_FALSE(getEnvironmentVariable("HOLVEK_TEST_VARIABLE", value));
    EXPECT_EQ(value, "kept");
}

TEST(Environment, ASetProfileVariableIsUsedAsIs)
{
    test::ScopedEnvironment environment;
    environment.set("UserProfile", "/some/where");
    std::string value;
    ASSERT_TRUE(getProfileFolderVariable("UserProfile", value));
    EXPECT_EQ(value, "/some/where");
}

} // namespace
} // namespace holvek::platform
