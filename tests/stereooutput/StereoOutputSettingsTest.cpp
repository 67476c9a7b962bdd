// The settings element that names the stereo format, read from and written to real files through
// the kit's settings document.
#include "holvek/test/CaseName.h"
#include "holvek/test/FileText.h"
#include "holvek/test/TemporaryFolder.h"

#include <holvek/internal/Settings.h>
#include <holvek/stereooutput/StereoOutputSettings.h>

#include <gtest/gtest.h>

#include <string>

using holvek::internal::Settings;
using holvek::internal::SettingsBase;
using holvek::stereooutput::StereoFormat;
using holvek::stereooutput::StereoOutputSettings;

namespace
{

struct ElementCase
{
    const char* name;
    const char* hardware; // the Hardware element's content
    bool loads;
    StereoFormat::Type format;
    StereoFormat::EyeOrder order;
    const char* problem; // a part of getProblem(), or "" for none
};

const ElementCase ELEMENT_CASES[] = {
    {"NoElementKeepsTheDefaults", "<Displays primary_id=\"1\" />", false, StereoFormat::FORMAT_QUAD_BUFFER,
     StereoFormat::EYE_ORDER_LEFT_FIRST, ""},
    {"EmptyElementKeepsTheDefaults", "<StereoOutput />", true, StereoFormat::FORMAT_QUAD_BUFFER,
     StereoFormat::EYE_ORDER_LEFT_FIRST, ""},
    {"RowsRightFirst", "<StereoOutput format=\"ROW_INTERLEAVED\" eye_order=\"RIGHT_FIRST\" />", true,
     StereoFormat::FORMAT_ROW_INTERLEAVED, StereoFormat::EYE_ORDER_RIGHT_FIRST, ""},
    {"HalfSideBySide", "<StereoOutput format=\"SIDE_BY_SIDE_HALF\" />", true, StereoFormat::FORMAT_SIDE_BY_SIDE_HALF,
     StereoFormat::EYE_ORDER_LEFT_FIRST, ""},
    // Words are the file's fixed words, case and all; a wrong one is named and the rest still loads.
    {"LowerCaseFormatIsNamed", "<StereoOutput format=\"row_interleaved\" eye_order=\"RIGHT_FIRST\" />", true,
     StereoFormat::FORMAT_QUAD_BUFFER, StereoFormat::EYE_ORDER_RIGHT_FIRST,
     "Settings/Hardware/StereoOutput format \"row_interleaved\" is not one of QUAD_BUFFER, SIDE_BY_SIDE"},
    {"UnknownEyeOrderIsNamed", "<StereoOutput format=\"CHECKERBOARD\" eye_order=\"BOTH\" />", true,
     StereoFormat::FORMAT_CHECKERBOARD, StereoFormat::EYE_ORDER_LEFT_FIRST,
     "Settings/Hardware/StereoOutput eye_order \"BOTH\" is not one of LEFT_FIRST, RIGHT_FIRST; LEFT_FIRST is used"},
};

class StereoOutputElement : public testing::TestWithParam<ElementCase>
{
};

TEST_P(StereoOutputElement, LoadsWhatTheFileSays)
{
    const ElementCase& c = GetParam();
    holvek::test::TemporaryFolder folder;
    const std::string path = folder.file("Settings.xml");
    holvek::test::writeFile(path, std::string("<?xml version=\"1.0\" ?>\n<Settings><Hardware>") + c.hardware +
                                      "</Hardware></Settings>\n");
    Settings settings(path.c_str());
    ASSERT_TRUE(settings.load()) << settings.getLoadFailureReason();
    // A section of the kit's document: the stereo output element lives in the same file.
    StereoOutputSettings output(*settings.getSettings(SettingsBase::TYPE_DISPLAY));
    EXPECT_EQ(output.load(), c.loads);
    EXPECT_EQ(output.getFormat(), c.format);
    EXPECT_EQ(output.getEyeOrder(), c.order);
    const std::string problem = output.getProblem();
    if (*c.problem)
    {
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        EXPECT_NE(problem.find(path), std::string::npos) << "the message names the file: " << problem;
    }
    else
        EXPECT_EQ(problem, "");
}

INSTANTIATE_TEST_SUITE_P(Files, StereoOutputElement, testing::ValuesIn(ELEMENT_CASES), holvek::test::CaseName());

TEST(StereoOutputSettingsSave, WritesTheElementBesideTheKitsSectionsAndReadsItBack)
{
    holvek::test::TemporaryFolder folder;
    const std::string path = folder.file("Settings.xml");
    holvek::test::writeFile(path, "<?xml version=\"1.0\" ?>\n<Settings><Hardware><Displays primary_id=\"2\" />"
                                  "</Hardware></Settings>\n");
    {
        Settings settings(path.c_str());
        ASSERT_TRUE(settings.load());
        StereoOutputSettings output(*settings.getSettings(SettingsBase::TYPE_DISPLAY));
        EXPECT_FALSE(output.setFormat(static_cast<StereoFormat::Type>(StereoFormat::FORMAT_COUNT)));
        EXPECT_FALSE(output.isDirty());
        ASSERT_TRUE(output.setFormat(StereoFormat::FORMAT_TOP_BOTTOM));
        ASSERT_TRUE(output.setEyeOrder(StereoFormat::EYE_ORDER_RIGHT_FIRST));
        EXPECT_TRUE(output.isDirty());
        ASSERT_TRUE(output.save());
        EXPECT_FALSE(output.isDirty());
    }
    Settings settings(path.c_str());
    ASSERT_TRUE(settings.load());
    StereoOutputSettings output(*settings.getSettings(SettingsBase::TYPE_DISPLAY));
    ASSERT_TRUE(output.load());
    EXPECT_EQ(output.getFormat(), StereoFormat::FORMAT_TOP_BOTTOM);
    EXPECT_EQ(output.getEyeOrder(), StereoFormat::EYE_ORDER_RIGHT_FIRST);
    const std::string text = holvek::test::readFile(path);
    EXPECT_NE(text.find("primary_id=\"2\""), std::string::npos) << "the display section is kept: " << text;
}

TEST(StereoFormatNames, EveryFormatHasAWordThatNamesItBack)
{
    for (int i = 0; i < StereoFormat::FORMAT_COUNT; ++i)
    {
        const auto format = static_cast<StereoFormat::Type>(i);
        const char* name = StereoFormat::getName(format);
        ASSERT_NE(name, nullptr) << i;
        StereoFormat::Type back = StereoFormat::FORMAT_COUNT;
        EXPECT_TRUE(StereoFormat::fromName(name, back)) << name;
        EXPECT_EQ(back, format) << name;
        EXPECT_NE(std::string(StereoFormat::getNameList()).find(name), std::string::npos) << name;
    }
    EXPECT_EQ(StereoFormat::getName(static_cast<StereoFormat::Type>(-1)), nullptr);
}

} // namespace
