/*
 * Holds a user's viewing, stylus, button and audio preferences in memory and moves them between
 * there and the Settings/User element of an XML document. The constructor fills in defaults, load
 * replaces them with what the element holds, and save writes the current values back. Setters
 * touch memory alone and pass on or set m_dirty, the flag that load and save also hand to the
 * section helpers. Reading and writing share the button names and the word conversions, so a
 * stored value comes back as the same setting.
 */
#include "holvek/internal/UserSettings.h"

#include "Assign.h"
#include "SectionIo.h"
#include "Text.h"
#include "XmlValue.h"

#include "holvek/internal/TiXmlUtil.h"

#include <tinyxml.h>

namespace holvek::internal
{

const float UserSettings::DEFAULT_IPD = 0.06f;
const float UserSettings::DEFAULT_WORLD_SCALE = 1.0f;
// Defines the static member whose value is set inside the class, where it must be a constant
// because it also sizes the button arrays.
const unsigned int UserSettings::MAX_NUM_BUTTONS;

namespace
{

// Indexed by button number and used as attribute names of ButtonMap by both load and save.
// Renaming or reordering an entry changes which stored value a button gets from existing
// documents.
const char* const BUTTON_NAMES[UserSettings::MAX_NUM_BUTTONS] = {"first", "second", "third"};
// Indexed by ListeningConfiguration.
const char* const LISTENING_WORDS[] = {"none", "headphones", "speakers"};

} // namespace

// Each button starts mapped to its own number and the audio device name starts empty. Nothing is
// read from the document until load is called.
UserSettings::UserSettings(TiXmlDocument* document)
    : SettingsBase(document), m_ipd(DEFAULT_IPD), m_hand(HAND_RIGHT), m_worldScale(DEFAULT_WORLD_SCALE),
      m_seenTlc(false), m_stylusLedEnabled(true), m_stylusMotorEnabled(true),
      m_listeningConfiguration(LISTENING_NONE), m_buttonMap{0, 1, 2}
{
}

bool UserSettings::loadFromDefault()
{
    // There is no default source to read for this section, so the members keep their values and
    // the caller is told that nothing was loaded.
    return false;
}

bool UserSettings::load()
{
    return detail::loadSection(m_document, {"Settings", "User"}, m_dirty,
                               [&](TiXmlElement* user)
                               {
                                   // A missing boolean reads as false, whatever the constructor chose.
                                   TiXmlUtil::getAttribute(user, "ipd", m_ipd);
                                   TiXmlUtil::getAttribute(user, "saw_tlc", m_seenTlc);
                                   TiXmlUtil::getAttribute(user, "stylus_led_enabled", m_stylusLedEnabled);
                                   TiXmlUtil::getAttribute(user, "stylus_motor_enabled", m_stylusMotorEnabled);
                                   TiXmlUtil::getAttribute(user, "scale", m_worldScale);
                                   // Unlike the button map, the hand is assigned on every load:
                                   // any word other than "left" gives HAND_RIGHT, even if the left
                                   // hand was set before.
                                   m_hand = convertStringToHand(user->Attribute("hand"));
                                   // The false asks for an existing element without creating one,
                                   // so reading does not alter the document. With no ButtonMap the
                                   // current mapping stays as it is.
                                   if (TiXmlElement* buttons = TiXmlUtil::getChildElement(user, "ButtonMap", false))
                                   {
                                       for (unsigned int button = 0; button < MAX_NUM_BUTTONS; ++button)
                                           TiXmlUtil::getAttribute(buttons, BUTTON_NAMES[button], m_buttonMap[button]);
                                   }
                                   if (TiXmlElement* audio = TiXmlUtil::getChildElement(user, "Audio", false))
                                   {
                                       // A missing device attribute keeps the current name, and
                                       // the null check is needed because assigning a null pointer
                                       // to a std::string is undefined.
                                       if (const char* device = audio->Attribute("output_device"))
                                           m_audioOutputDevice = device;
                                       // An Audio element with an unknown listening word resets
                                       // the configuration to LISTENING_NONE, while a missing
                                       // Audio element leaves it alone.
                                       m_listeningConfiguration =
                                           convertStringToListeningConfiguration(audio->Attribute("listening"));
                                   }
                               });
}

bool UserSettings::save()
{
    return detail::saveSection(m_document, {"Settings", "User"}, m_dirty,
                               [&](TiXmlElement* user)
                               {
                                   detail::setFloatAttribute(user, "ipd", m_ipd);
                                   detail::setFloatAttribute(user, "scale", m_worldScale);
                                   detail::setTextAttribute(user, "hand", convertHandToString(m_hand));
                                   TiXmlUtil::setAttribute(user, "saw_tlc", m_seenTlc);
                                   TiXmlUtil::setAttribute(user, "stylus_led_enabled", m_stylusLedEnabled);
                                   TiXmlUtil::setAttribute(user, "stylus_motor_enabled", m_stylusMotorEnabled);
                                   // The true creates the element when it is absent, so a first
                                   // save into an empty section still gets a ButtonMap and, below,
                                   // an Audio element.
                                   TiXmlElement* buttons = TiXmlUtil::getChildElement(user, "ButtonMap", true);
                                   for (unsigned int button = 0; button < MAX_NUM_BUTTONS; ++button)
                                       detail::setIntAttribute(buttons, BUTTON_NAMES[button], m_buttonMap[button]);
                                   TiXmlElement* audio = TiXmlUtil::getChildElement(user, "Audio", true);
                                   // An empty name is written as an empty attribute rather than
                                   // left out, so that load replaces an earlier device name with
                                   // it.
                                   detail::setTextAttribute(audio, "output_device", m_audioOutputDevice.c_str());
                                   detail::setTextAttribute(
                                       audio, "listening",
                                       convertListeningConfigurationToString(m_listeningConfiguration));
                               });
}

void UserSettings::setHand(Hand hand)
{
    detail::assignAndMarkDirty(m_hand, hand, m_dirty);
}

UserSettings::Hand UserSettings::getHand() const
{
    return m_hand;
}

void UserSettings::setIpd(float ipd)
{
    detail::assignAndMarkDirty(m_ipd, ipd, m_dirty);
}

float UserSettings::getIpd() const
{
    return m_ipd;
}

void UserSettings::setDefaultWorldScale(float scale)
{
    detail::assignAndMarkDirty(m_worldScale, scale, m_dirty);
}

float UserSettings::getDefaultWorldScale() const
{
    return m_worldScale;
}

// The map must hold at least MAX_NUM_BUTTONS entries, since that many are read; a null map changes
// nothing. Values are stored as given, and the settings are marked dirty even when the new map
// equals the old one.
void UserSettings::setButtonMap(const int* const map)
{
    if (!map)
        return;
    for (unsigned int button = 0; button < MAX_NUM_BUTTONS; ++button)
        m_buttonMap[button] = map[button];
    m_dirty = true;
}

// Taking the array by reference lets the compiler reject a caller's array of any other size.
void UserSettings::getButtonMap(int (&map)[MAX_NUM_BUTTONS]) const
{
    for (unsigned int button = 0; button < MAX_NUM_BUTTONS; ++button)
        map[button] = m_buttonMap[button];
}

void UserSettings::setAudioOutputDevice(const char* device)
{
    detail::assignText(m_audioOutputDevice, device, m_dirty);
}

// The pointer refers to the member string's own buffer. Copy the text if it must outlive this
// object or a later change of the device name by the setter or load.
const char* UserSettings::getAudioOutputDevice() const
{
    return m_audioOutputDevice.c_str();
}

void UserSettings::setSeenTlc(bool seen)
{
    detail::assignIfChanged(m_seenTlc, seen, m_dirty);
}

bool UserSettings::hasSeenTlc() const
{
    return m_seenTlc;
}

void UserSettings::setStylusLedEnabled(bool enabled)
{
    detail::assignIfChanged(m_stylusLedEnabled, enabled, m_dirty);
}

bool UserSettings::isStylusLedEnabled() const
{
    return m_stylusLedEnabled;
}

void UserSettings::setStylusMotorEnabled(bool enabled)
{
    detail::assignIfChanged(m_stylusMotorEnabled, enabled, m_dirty);
}

bool UserSettings::isStylusMotorEnabled() const
{
    return m_stylusMotorEnabled;
}

void UserSettings::setListeningConfiguration(ListeningConfiguration configuration)
{
    detail::assignIfChanged(m_listeningConfiguration, configuration, m_dirty);
}

UserSettings::ListeningConfiguration UserSettings::getListeningConfiguration() const
{
    return m_listeningConfiguration;
}

const char* UserSettings::convertHandToString(Hand hand)
{
    return hand == HAND_LEFT ? "left" : "right";
}

// Letter case is ignored, so "LEFT" and "left" both give HAND_LEFT, and everything else falls back
// to the constructor's default of HAND_RIGHT.
UserSettings::Hand UserSettings::convertStringToHand(const char* text)
{
    return detail::equalsIgnoringCase(text, "left") ? HAND_LEFT : HAND_RIGHT;
}

// The enum value serves as the index into LISTENING_WORDS, with "none" as the word for a value
// outside the table.
const char* UserSettings::convertListeningConfigurationToString(ListeningConfiguration configuration)
{
    return detail::wordAt(LISTENING_WORDS, configuration, "none");
}

UserSettings::ListeningConfiguration UserSettings::convertStringToListeningConfiguration(const char* text)
{
    // The position found is cast straight to the enum, so the table must keep the enum's order:
    // "Speakers" matches index 2 and becomes the enumerator with value 2. A negative index means
    // no match.
    int index = detail::indexOfWord(LISTENING_WORDS, text, detail::WordCase::IGNORED);
    return index < 0 ? LISTENING_NONE : static_cast<ListeningConfiguration>(index);
}

} // namespace holvek::internal
