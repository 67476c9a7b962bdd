/*
 * Keeps the stereo format and eye order in step with two attributes of one element in a TinyXML
 * settings document. load copies recognised names into the members and collects a message for each
 * unrecognised one, the setters accept valid values and mark the settings dirty on a change, and
 * save writes both names back and stores the document. Both load and save need a document and run
 * their work inside shared::noThrow.
 */
#include "holvek/stereooutput/StereoOutputSettings.h"

#include "holvek/shared/NoThrow.h"

#include <holvek/internal/TiXmlUtil.h>

#include <tinyxml.h>

using holvek::internal::SettingsBase;
using holvek::internal::TiXmlUtil;

namespace holvek::stereooutput
{

namespace
{

// Used only for messages. stereoOutputElement spells out the same path step by step, so a change
// to one needs the same change in the other.
const char* const ELEMENT_PATH = "Settings/Hardware/StereoOutput";

// Settings/Hardware/StereoOutput, created where missing when asked.
TiXmlElement* stereoOutputElement(TiXmlDocument* document, bool create)
{
    TiXmlElement* settings = TiXmlUtil::getChildElement(document, "Settings", create);
    return TiXmlUtil::getChildElement(TiXmlUtil::getChildElement(settings, "Hardware", create), "StereoOutput", create);
}

// One line of getProblem(): the file, the element, the attribute, the value and what is accepted.
std::string describe(const TiXmlDocument* document, const char* attribute, const char* value, const char* accepted,
                     const char* kept)
{
    // Ends with a newline, so two bad attributes give two lines in getProblem. None of the
    // pointers may be null, as they are joined into a std::string.
    return std::string(document->Value()) + ": " + ELEMENT_PATH + " " + attribute + " \"" + value +
           "\" is not one of " + accepted + "; " + kept + " is used\n";
}

} // namespace

StereoOutputSettings::StereoOutputSettings(TiXmlDocument* document) : SettingsBase(document) {}

StereoOutputSettings::StereoOutputSettings(const SettingsBase& sectionOfTheDocument)
    : SettingsBase(sectionOfTheDocument)
{
    m_dirty = false;
}

StereoOutputSettings::~StereoOutputSettings() = default;

bool StereoOutputSettings::load()
{
    return shared::noThrow(false,
                           [&]
                           {
                               TiXmlElement* element = m_document ? stereoOutputElement(m_document, false) : nullptr;
                               // Without a document or element the members, the dirty flag and the
                               // earlier problem text all stay as they were.
                               if (!element)
                                   return false;
                               std::string problem;
                               if (const char* format = element->Attribute("format"))
                               {
                                   // An unknown name leaves m_format alone, so the message can
                                   // name the value that stays in use. An absent attribute also
                                   // keeps the current value rather than resetting it, and adds no
                                   // message.
                                   if (!StereoFormat::fromName(format, m_format))
                                       problem += describe(m_document, "format", format, StereoFormat::getNameList(),
                                                           StereoFormat::getName(m_format));
                               }
                               if (const char* order = element->Attribute("eye_order"))
                               {
                                   if (!StereoFormat::fromName(order, m_eyeOrder))
                                       problem += describe(m_document, "eye_order", order, "LEFT_FIRST, RIGHT_FIRST",
                                                           StereoFormat::getName(m_eyeOrder));
                               }
                               // Replaces the text of the previous load, so a load without
                               // problems empties it. The result is still true when names were
                               // unknown; callers learn of those from getProblem.
                               m_problem.swap(problem);
                               m_dirty = false;
                               return true;
                           });
}

bool StereoOutputSettings::save()
{
    return shared::noThrow(false,
                           [&]
                           {
                               if (!m_document)
                                   return false;
                               TiXmlElement* element = stereoOutputElement(m_document, true);
                               if (!element)
                                   return false;
                               element->SetAttribute("format", StereoFormat::getName(m_format));
                               element->SetAttribute("eye_order", StereoFormat::getName(m_eyeOrder));
                               // The element is already updated in memory here. If writing fails,
                               // the dirty flag stays as it was, so a pending change still counts
                               // as unsaved.
                               if (!m_document->SaveFile())
                                   return false;
                               m_dirty = false;
                               return true;
                           });
}

StereoFormat::Type StereoOutputSettings::getFormat() const
{
    return m_format;
}

StereoFormat::EyeOrder StereoOutputSettings::getEyeOrder() const
{
    return m_eyeOrder;
}

bool StereoOutputSettings::setFormat(StereoFormat::Type format)
{
    if (!StereoFormat::isValid(format))
        return false;
    // The flag is sticky: changing the format and then setting the old one again still leaves the
    // settings dirty, until a load or save succeeds.
    m_dirty = m_dirty || format != m_format;
    m_format = format;
    return true;
}

bool StereoOutputSettings::setEyeOrder(StereoFormat::EyeOrder order)
{
    if (!StereoFormat::isValid(order))
        return false;
    m_dirty = m_dirty || order != m_eyeOrder;
    m_eyeOrder = order;
    return true;
}

const char* StereoOutputSettings::getProblem() const
{
    // The pointer refers to the member's own buffer, so copy the text if it must outlast the next
    // load or this object.
    return m_problem.c_str();
}

} // namespace holvek::stereooutput
