/*
 * Turns a section type into an object of the matching class through a table of function pointers,
 * one pair of template instances for each class. One path allocates a new section and leaves
 * loading to the caller; the other overwrites an existing section in place and loads it at once.
 */
#include "SectionFactory.h"

#include "NoThrow.h"

#include "holvek/internal/CalibrationSettings.h"
#include "holvek/internal/ControlPanelSettings.h"
#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/TrackerSettings.h"
#include "holvek/internal/UserSettings.h"

namespace holvek::internal::detail
{

namespace
{

template <typename Section> SettingsBase* create(TiXmlDocument* document)
{
    return new Section(document);
}

// The cast is unchecked: section must really be a Section, so the type given to recreateSection()
// has to match the object.
template <typename Section> void recreate(SettingsBase& section, TiXmlDocument* document)
{
    static_cast<Section&>(section) = Section(document);
}

struct SectionKind
{
    SettingsBase* (*create)(TiXmlDocument*);
    void (*recreate)(SettingsBase&, TiXmlDocument*);
};

// Indexed by SettingsBase::Type.
const SectionKind SECTION_KINDS[] = {
    {create<CalibrationSettings>, recreate<CalibrationSettings>},
    {create<ControlPanelSettings>, recreate<ControlPanelSettings>},
    {create<DisplaySettings>, recreate<DisplaySettings>},
    {create<TrackerSettings>, recreate<TrackerSettings>},
    {create<UserSettings>, recreate<UserSettings>},
};

bool isKnown(SettingsBase::Type type)
{
    // Negative values are ruled out before the cast; with five table entries, 0 to 4 pass and 5 is
    // refused.
    return type >= 0 && static_cast<unsigned int>(type) < sizeof SECTION_KINDS / sizeof SECTION_KINDS[0];
}

} // namespace

SettingsBase* createSection(SettingsBase::Type type, TiXmlDocument* document)
{
    if (!isKnown(type))
        return nullptr;
    return noThrow(static_cast<SettingsBase*>(nullptr), [&] { return SECTION_KINDS[type].create(document); });
}

void recreateSection(SettingsBase::Type type, SettingsBase& section, TiXmlDocument* document)
{
    if (!isKnown(type))
        return;
    // Moving a fresh section in allocates nothing, so the section never keeps the old document.
    noThrow(
        [&]
        {
            SECTION_KINDS[type].recreate(section, document);
            // Loading comes after the rebinding because it reads the document the section now
            // holds. Its result is dropped, so the caller is not told of a failed load.
            section.load();
        });
}

} // namespace holvek::internal::detail
