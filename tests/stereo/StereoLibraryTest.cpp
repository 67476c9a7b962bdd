#include <holvek/stereo.h>

#include <gtest/gtest.h>

// Placeholder until the stereo classes arrive: the library links and loads.
TEST(StereoLibrary, Links)
{
    SUCCEED();
}
