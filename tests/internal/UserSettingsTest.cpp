/*
 * Checks how user settings get their values from the constructor, from the file and from the
 * setters, and what is written back. A missing User element leaves every checked default in place,
 * but an element that is present resets its missing booleans to off. Unknown words and
 * out-of-range enumeration values fall back to a fixed choice.
 */
#include "SettingsFiles.h"

#include "holvek/internal/UserSettings.h"
#include "holvek/test/CaseName.h"

#include <gtest/gtest.h>

#include <string>

namespace holvek::internal
{
namespace
{

using test::SettingsFile;
using test::settingsXml;

TEST(UserSettings, MissingUserElementKeepsTheConstructorDefaults)
{
    // The User element sits one level too deep, so it is not found and its ipd of 0.07 is never
    // used.
    SettingsFile file(settingsXml("<Software><User ipd=\"0.07\"/></Software>"));
    auto& user = file.section<UserSettings>(SettingsBase::TYPE_USER);
    EXPECT_FALSE(user.load());
    EXPECT_EQ(user.getIpd(), 0.06f);
    EXPECT_EQ(user.getDefaultWorldScale(), 1.0f);
    EXPECT_TRUE(user.isStylusMotorEnabled());
    EXPECT_TRUE(user.isStylusLedEnabled());
    EXPECT_EQ(user.getHand(), UserSettings::HAND_RIGHT);
    int map[UserSettings::MAX_NUM_BUTTONS];
    user.getButtonMap(map);
    // By default each button maps to its own index.
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[2], 2);
    EXPECT_FALSE(user.loadFromDefault());
}

TEST(UserSettings, MissingBooleansReadAsOffAndOtherValuesStay)
{
    SettingsFile file(settingsXml("<User ipd=\"0.0625\" stylus_motor_enabled=\"On\">"
                                  "<ButtonMap second=\"7\"/><Audio output_device=\"USB\"/></User>"));
    auto& user = file.section<UserSettings>(SettingsBase::TYPE_USER);
    EXPECT_EQ(user.getIpd(), 0.0625f);
    // The constructor turns the LED on, but once a User element exists, a missing boolean reads as
    // false. A missing world scale keeps its 1 instead.
    EXPECT_FALSE(user.isStylusLedEnabled());
    EXPECT_TRUE(user.isStylusMotorEnabled());
    EXPECT_EQ(user.getDefaultWorldScale(), 1.0f);
    int map[UserSettings::MAX_NUM_BUTTONS];
    user.getButtonMap(map);
    EXPECT_EQ(map[0], 0);
    // The name "second" stands for index 1, and the first button, which the file leaves out, keeps
    // its default.
    EXPECT_EQ(map[1], 7);
    EXPECT_STREQ(user.getAudioOutputDevice(), "USB");
    EXPECT_EQ(user.getListeningConfiguration(), UserSettings::LISTENING_NONE);
}

struct WordCase
{
    const char* name;
    // A '|' separates the two parts, and every row needs one. Without it find() returns npos,
    // split + 1 wraps to 0, and both elements would get the whole text.
    const char* attributes; // of User and of its Audio child
    UserSettings::Hand hand;
    UserSettings::ListeningConfiguration listening;
};

class UserWords : public testing::TestWithParam<WordCase>
{
};

TEST_P(UserWords, AreComparedWholeWithoutRegardToCase)
{
    std::string attributes = GetParam().attributes;
    std::string::size_type split = attributes.find('|');
    SettingsFile file(
        settingsXml("<User " + attributes.substr(0, split) + "><Audio " + attributes.substr(split + 1) + "/></User>"));
    auto& user = file.section<UserSettings>(SettingsBase::TYPE_USER);
    EXPECT_EQ(user.getHand(), GetParam().hand);
    EXPECT_EQ(user.getListeningConfiguration(), GetParam().listening);
}

// Right and none are also the defaults, so only the rows with left, speakers or headphones prove
// that a word was recognised. The others show that near matches such as "lefty" are not.
const WordCase WORDS[] = {
    {"UpperLeftSpeakers", "hand=\"LEFT\"|listening=\"Speakers\"", UserSettings::HAND_LEFT,
     UserSettings::LISTENING_SPEAKERS},
    {"LeftHeadphones", "hand=\"left\"|listening=\"HEADPHONES\"", UserSettings::HAND_LEFT,
     UserSettings::LISTENING_HEADPHONES},
    {"PrefixOnly", "hand=\"lefty\"|listening=\"speaker\"", UserSettings::HAND_RIGHT, UserSettings::LISTENING_NONE},
    {"Empty", "hand=\"\"|listening=\"\"", UserSettings::HAND_RIGHT, UserSettings::LISTENING_NONE},
    {"Missing", "|", UserSettings::HAND_RIGHT, UserSettings::LISTENING_NONE},
    {"OtherWords", "hand=\"right\"|listening=\"surround\"", UserSettings::HAND_RIGHT, UserSettings::LISTENING_NONE},
};

INSTANTIATE_TEST_SUITE_P(UserSettings, UserWords, testing::ValuesIn(WORDS), holvek::test::CaseName());

// The first four setters repeat the current values and must leave the flag clear. setIpd() marks
// the section dirty even when given the default it already holds.
TEST(UserSettings, SomeSettersMarkDirtyAlwaysOthersOnlyOnChange)
{
    UserSettings user(nullptr);
    user.setSeenTlc(false);
    user.setStylusLedEnabled(true);
    user.setStylusMotorEnabled(true);
    user.setListeningConfiguration(UserSettings::LISTENING_NONE);
    EXPECT_FALSE(user.isDirty());
    user.setSeenTlc(true);
    EXPECT_TRUE(user.isDirty());

    // A second object is needed because the first is dirty by now and could not show the effect of
    // setIpd().
    UserSettings same(nullptr);
    same.setIpd(UserSettings::DEFAULT_IPD);
    EXPECT_TRUE(same.isDirty());
    EXPECT_FALSE(same.save());
}

// The getter returns the unknown number unchanged, and the fallback to a known word happens only
// when saving.
TEST(UserSettings, UnknownHandIsKeptAndSavedAsRight)
{
    SettingsFile file(settingsXml(""));
    auto& user = file.section<UserSettings>(SettingsBase::TYPE_USER);
    user.setHand(static_cast<UserSettings::Hand>(5));
    EXPECT_EQ(user.getHand(), 5);
    user.setListeningConfiguration(static_cast<UserSettings::ListeningConfiguration>(-3));
    ASSERT_TRUE(user.save());
    EXPECT_NE(file.text().find("hand=\"right\""), std::string::npos);
    EXPECT_NE(file.text().find("listening=\"none\""), std::string::npos);
}

} // namespace
} // namespace holvek::internal
