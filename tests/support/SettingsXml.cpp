/*
 * Assembles a settings file as text for tests. The chained calls each store finished fragments or
 * the primary id, and text joins them in the fixed order of the document, whatever order the
 * different kinds of call came in.
 */
#include "holvek/test/SettingsXml.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace holvek::test
{

namespace
{

// Works one character at a time, so the ampersand of an inserted entity is not escaped again.
std::string escaped(const std::string& value)
{
    std::string result;
    for (char c : value)
    {
        switch (c)
        {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string quoted(const std::string& name, const std::string& value)
{
    return name + "=\"" + escaped(value) + "\"";
}

std::string number(float value)
{
    std::ostringstream text;
    // The classic locale keeps the decimal separator a point even if the global locale uses a
    // comma: 0.527 becomes 0.527000.
    text.imbue(std::locale::classic());
    text << std::fixed << std::setprecision(6) << value;
    return text.str();
}

} // namespace

SettingsXml& SettingsXml::attribute(const std::string& name, const std::string& value)
{
    m_attributes.push_back(quoted(name, value));
    return *this;
}

SettingsXml& SettingsXml::acceptDisplay(const std::string& identity, const std::string& comment)
{
    m_acceptedDisplays.push_back("            <DisplayHolvekEdid " + quoted("string", identity) + " " +
                                 quoted("comment", comment) + " />\n");
    return *this;
}

SettingsXml& SettingsXml::primaryDisplay(int id)
{
    // A later call replaces the id; it is not checked against the displays added.
    m_primaryDisplay = id;
    return *this;
}

SettingsXml& SettingsXml::display(int id, const std::string& name, const Placement& p)
{
    // The fragment is complete here, so later changes to the placement have no effect. Entries
    // keep the order of the calls, and repeated ids are not merged.
    m_displays.push_back("            <Display " + quoted("id", std::to_string(id)) + " " + quoted("name", name) +
                         ">\n"
                         "                <Angle x=\"" +
                         number(p.angle[0]) + "\" y=\"" + number(p.angle[1]) +
                         "\" />\n"
                         "                <Offset x=\"" +
                         number(p.offset[0]) + "\" y=\"" + number(p.offset[1]) + "\" z=\"" + number(p.offset[2]) +
                         "\" />\n"
                         "                <Size width=\"" +
                         number(p.width) + "\" height=\"" + number(p.height) +
                         "\" />\n"
                         "            </Display>\n");
    return *this;
}

// Changes no member, so it can be called again after more entries have been added.
std::string SettingsXml::text() const
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"1.0\"";
    for (const std::string& attribute : m_attributes)
        text += " " + attribute;
    text += ">\n    <Hardware>\n";
    // Without accepted displays the whole element is left out, whereas the list of displays is
    // written even when empty.
    if (!m_acceptedDisplays.empty())
    {
        text += "        <DisplayHolvekEdids>\n";
        for (const std::string& entry : m_acceptedDisplays)
            text += entry;
        text += "        </DisplayHolvekEdids>\n";
    }
    text += "        <Displays primary_id=\"" + std::to_string(m_primaryDisplay) + "\">\n";
    for (const std::string& entry : m_displays)
        text += entry;
    text += "        </Displays>\n    </Hardware>\n</Settings>\n";
    return text;
}

} // namespace holvek::test
