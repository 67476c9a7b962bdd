// Members that became inline keep their exported out-of-line copies: a program built while they
// were calls into the library finds them there, loaded as the system loads the library.
#include "holvek/common/LibraryLoader.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using holvek::common::LibraryLoader;

struct ExportCase
{
    const char* name;
    const char* library; // the file name without the platform's prefix and extension
    const char* symbol;  // as the compiler names it, the same on both platforms
};

const ExportCase EXPORTS[] = {
    {"RaySphereTest", "HVCommon", "_ZN6holvek6common4Math10intersectsERKNS0_3RayERKNS0_6SphereEb"},
    {"AtomicBoolRead", "HVCommon", "_ZNK6holvek6common10AtomicBoolcvbEv"},
    {"TimerTicks", "HVCommon", "_ZNK6holvek6common5Timer18getRawElapsedTicksEv"},
    {"ViewMatrix", "HVStereo", "_ZN6holvek6stereo13StereoFrustum13getViewMatrixENS1_9StereoEyeERNS_6common7Matrix4E"},
    {"ProjectionMatrix", "HVStereo",
     "_ZN6holvek6stereo13StereoFrustum19getProjectionMatrixENS1_9StereoEyeERNS_6common7Matrix4E"},
};

class InlineExport : public testing::TestWithParam<ExportCase>
{
};

TEST_P(InlineExport, IsStillExported)
{
#if defined(_WIN32)
    const std::string file = std::string(GetParam().library) + ".dll";
#else
    const std::string file = "lib" + std::string(GetParam().library) + ".so";
#endif
    std::string error;
    const auto library = LibraryLoader::loadLibrary(file.c_str(), error);
    ASSERT_NE(library, nullptr) << file << ": " << error;
    EXPECT_NE(LibraryLoader::findSymbol(library, GetParam().symbol), nullptr) << GetParam().symbol;
    LibraryLoader::freeLibrary(library);
}

INSTANTIATE_TEST_SUITE_P(Members, InlineExport, testing::ValuesIn(EXPORTS), holvek::test::CaseName());

} // namespace
