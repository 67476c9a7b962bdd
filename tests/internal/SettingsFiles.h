#pragma once

#include "holvek/internal/Settings.h"
#include "holvek/test/FileText.h"
#include "holvek/test/ScopedEnvironment.h"
#include "holvek/test/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace holvek::internal::test
{

// The text of a file with Windows line ends turned into '\n', so one expected text serves
// both platforms (TinyXML writes in text mode).
inline std::string readText(const std::string& path)
{
    std::string text = holvek::test::readFile(path);
    std::string result;
    for (char c : text)
    {
        if (c != '\r')
            result += c;
    }
    return result;
}

// The section of that type, cast to its class; throws (failing the test) when settings has no
// document to hand one out from.
template <typename Section> Section& section(Settings& settings, SettingsBase::Type type)
{
    SettingsBase* found = settings.getSettings(type);
    if (!found)
        throw std::runtime_error("no section: the document did not load");
    return *static_cast<Section*>(found);
}

// A settings file with the given XML in a temporary folder, loaded through Settings(path).
// The profile variables point at empty folders beside it, so a load that falls back to the
// profiles never touches the real ones.
class SettingsFile
{
public:
    explicit SettingsFile(const std::string& xml) : m_path(m_folder.file("Settings.xml"))
    {
        m_environment.set("UserProfile", m_folder.file("user"));
        m_environment.set("AllUsersProfile", m_folder.file("all"));
        holvek::test::writeFile(m_path, xml);
        reload();
    }

    // A fresh Settings on the same file, as the next user of the file would see it.
    void reload()
    {
        m_settings = std::make_unique<Settings>(m_path.c_str());
        m_loaded = m_settings->load();
    }

    bool loaded() const { return m_loaded; }
    Settings& settings() { return *m_settings; }
    const std::string& path() const { return m_path; }
    std::string text() const { return readText(m_path); }
    // The folder that holds the file and the two (initially missing) profile folders.
    std::string folder(const std::string& relative) const { return m_folder.file(relative); }

    template <typename Section> Section& section(SettingsBase::Type type)
    {
        return test::section<Section>(*m_settings, type);
    }

private:
    holvek::test::TemporaryFolder m_folder;
    holvek::test::ScopedEnvironment m_environment;
    std::string m_path;
    std::unique_ptr<Settings> m_settings;
    bool m_loaded = false;
};

// Wraps section XML in the root element.
inline std::string settingsXml(const std::string& inner)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<Settings version=\"1\">" + inner + "</Settings>\n";
}

} // namespace holvek::internal::test
