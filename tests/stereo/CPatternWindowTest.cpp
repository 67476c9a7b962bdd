// A left/right detection plug-in written in C against the slot table alone
// (tests/stereo/pattern/CPatternWindow.c, loaded by the kit for WINDOW_TYPE_DIRECT3D11): each of
// the kit's calls reaches the slot of its name with its arguments intact, the plug-in's answer
// decides what follows, and the reserved slot is never called.
#include "CPatternRecord.h"
#include "DetectionMachine.h"

#include "holvek/common/DisplayInfo.h"
#include "holvek/common/LibraryLoader.h"
#include "holvek/common/PluginManager.h"
#include "holvek/stereo/ILeftRightPatternWindow.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/stereo/StereoWindow.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

namespace holvek::stereo::test
{
namespace
{

using common::LibraryLoader;
using Detect = StereoLeftRightDetect;

struct PatternCase
{
    const char* name;
    bool beginAnswer;
    const char* detectAfter; // HOLVEK_SYSTEM_CLIENT_DETECT_AFTER
    int renders;             // renderPattern calls the synchronisation makes
    int ends;                // endPattern calls
};

const PatternCase PATTERN_CASES[] = {
    {"DetectedOnTheThirdPass", true, "3", 3, 1},
    {"NeverDetected", true, "0", 16, 1},
    // beginPattern's false stops the synchronisation: nothing is rendered or ended.
    {"PatternRefused", false, "1", 0, 0},
};

class CPatternWindow : public testing::TestWithParam<PatternCase>
{
protected:
    void SetUp() override
    {
        if (!m_machine.hasStereoDisplay())
            GTEST_SKIP() << DetectionMachine::noStereoDisplayReason();
        // The library the kit is about to load (the loader then hands out this one), for its record.
        m_library = LibraryLoader::loadLibrary("HVSP_LeftRightDetectDirect3D11");
        ASSERT_NE(m_library, nullptr);
        auto recordOf =
            reinterpret_cast<CPatternRecordFunction>(LibraryLoader::findSymbol(m_library, "cPatternRecord"));
        ASSERT_NE(recordOf, nullptr);
        m_record = recordOf();
        *m_record = CPatternRecord{};
    }
    void TearDown() override
    {
        Detect::shutdown();
        // Unloading gave the instance back without calling the reserved slot either.
        if (m_record)
        {
            EXPECT_EQ(m_record->calls[0], 0);
        }
        LibraryLoader::freeLibrary(m_library);
    }

    DetectionMachine m_machine;
    platform::LibraryHandle m_library = nullptr;
    CPatternRecord* m_record = nullptr;
};

TEST_P(CPatternWindow, EachCallReachesTheSlotOfItsNameWithItsArguments)
{
    const PatternCase& c = GetParam();
    m_record->beginAnswer = c.beginAnswer ? 1 : 0;
    m_machine.environment().set("HOLVEK_SYSTEM_CLIENT_DETECT_AFTER", c.detectAfter);
    // The pattern covers the first accepted stereo display.
    const common::DisplayInfo displays;
    const common::DisplayInfo::Display* stereo = nullptr;
    for (int i = 0; i < displays.getNumDisplays() && !stereo; ++i)
        stereo = displays.getDisplay(i)->isHolvekDisplay ? displays.getDisplay(i) : nullptr;
    ASSERT_NE(stereo, nullptr);

    StereoWindow* window = new StereoWindow(100, 100, 800, 600);
    int context = 0;
    Detect::initialize(window, Detect::WINDOW_TYPE_DIRECT3D11, &context);

    EXPECT_EQ(m_record->calls[1], 1) << "beginPattern";
    EXPECT_EQ(m_record->x, stereo->x);
    EXPECT_EQ(m_record->y, stereo->y);
    EXPECT_EQ(m_record->width, stereo->width);
    EXPECT_EQ(m_record->height, stereo->height);
    EXPECT_EQ(m_record->context, static_cast<void*>(&context));
    EXPECT_EQ(m_record->calls[2], c.renders) << "renderPattern";
    EXPECT_EQ(m_record->value, c.renders > 0 ? 200 : 0);
    EXPECT_EQ(m_record->calls[3], c.ends) << "endPattern";
    EXPECT_EQ(m_record->calls[0], 0) << "the reserved slot";
    window->removeReference();
}

INSTANTIATE_TEST_SUITE_P(Slots, CPatternWindow, testing::ValuesIn(PATTERN_CASES), holvek::test::CaseName());

// The same plug-in through the kit's plug-in loader alone, called as the kit calls it: this needs no
// stereo display, so it runs where display enumeration finds none (wine).
TEST(CPatternWindowInterface, EachOperationReachesItsSlotWithItsArgumentsAndResult)
{
    platform::LibraryHandle library = LibraryLoader::loadLibrary("HVSP_LeftRightDetectDirect3D11");
    ASSERT_NE(library, nullptr);
    auto recordOf = reinterpret_cast<CPatternRecordFunction>(LibraryLoader::findSymbol(library, "cPatternRecord"));
    ASSERT_NE(recordOf, nullptr);
    CPatternRecord& record = *recordOf();
    record = CPatternRecord{};
    {
        common::PluginManager<ILeftRightPatternWindow> plugins;
        ILeftRightPatternWindow* window = plugins.load("HVSP_LeftRightDetectDirect3D11");
        ASSERT_NE(window, nullptr);
        int context = 0;
        record.beginAnswer = 1;
        EXPECT_TRUE(window->beginPattern(-1920, 7, 2560, 1440, &context));
        EXPECT_EQ(record.x, -1920);
        EXPECT_EQ(record.y, 7);
        EXPECT_EQ(record.width, 2560);
        EXPECT_EQ(record.height, 1440);
        EXPECT_EQ(record.context, static_cast<void*>(&context));
        record.beginAnswer = 0;
        EXPECT_FALSE(window->beginPattern(0, 0, 1, 1, nullptr));
        EXPECT_EQ(record.context, nullptr);
        window->renderPattern(-123456789);
        EXPECT_EQ(record.value, -123456789);
        window->endPattern();
        EXPECT_EQ(record.calls[1], 2) << "beginPattern";
        EXPECT_EQ(record.calls[2], 1) << "renderPattern";
        EXPECT_EQ(record.calls[3], 1) << "endPattern";
    }
    EXPECT_EQ(record.calls[0], 0) << "the reserved slot, also when the loader gave the instance back";
    LibraryLoader::freeLibrary(library);
}

} // namespace
} // namespace holvek::stereo::test
