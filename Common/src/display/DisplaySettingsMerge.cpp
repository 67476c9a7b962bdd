/*
 * Completes the records of a display snapshot with their stereo-display flag and their placement.
 * The settings are loaded once, then each record is merged with the display section on its own. A
 * null section is an ordinary case: it leaves every flag false and gives every record the default
 * placement.
 */
#include "DisplayEnumeration.h"

#include "holvek/common/Log.h"
#include "holvek/internal/DisplaySettings.h"
#include "holvek/internal/Settings.h"
#include "holvek/shared/NoThrow.h"

#include <memory>

namespace holvek::common::display
{

namespace
{

// Both sources of a placement go through here, so a record gets all of its placement fields from
// one source, never a mixture.
void applyPlacement(DisplayInfo::Display& record, const float (&offset)[3], const float (&angle)[2], float width,
                    float height)
{
    for (int i = 0; i < 3; ++i)
        record.offset[i] = offset[i];
    for (int i = 0; i < 2; ++i)
        record.angle[i] = angle[i];
    record.physicalWidth = width;
    record.physicalHeight = height;
}

void mergeRecord(DisplayInfo::Display& record, const internal::DisplaySettings* section)
{
    internal::DisplaySettings::DisplayData data;
    // The flag depends on the EDID identity and the placement on displayId, so an accepted display
    // may still get the default placement. A record whose EDID fields were zeroed is looked up
    // with those zeros.
    record.isHolvekDisplay = section && section->isManufacturerCodeModelNumberValidHolvekDisplay(
                                            record.manufacturerCode, record.modelNumber);
    // The sign is tested before the cast, because a negative id would turn into a large unsigned
    // one. Ids count from 1 in enumeration order.
    if (section && record.displayId > 0 && section->getDisplayById(static_cast<unsigned int>(record.displayId), data))
        applyPlacement(record, data.offset, data.angle, data.width, data.height);
    else
        applyPlacement(record, DefaultDisplayPlacement::OFFSET, DefaultDisplayPlacement::ANGLE,
                       DefaultDisplayPlacement::PHYSICAL_WIDTH, DefaultDisplayPlacement::PHYSICAL_HEIGHT);
}

} // namespace

void applyDisplaySettings(DisplayInfo::Display* table, int count)
{
    // A short-lived document: the snapshot keeps what it read and never saves it. Loading it is not
    // free of writes, though: without a per-user file of its own, the machine-wide file is copied into
    // the user's profile (see Settings::load).
    std::unique_ptr<internal::Settings> settings;
    // Points into the document that settings owns, which is why settings is declared outside the
    // lambda: it has to outlive the merge loop below.
    const internal::DisplaySettings* section = nullptr;
    section = shared::noThrow<const internal::DisplaySettings*>(
        nullptr,
        [&]
        {
            settings = std::make_unique<internal::Settings>(true);
            if (settings->foundUnreadableFile())
                if (Log* log = Log::get())
                    log->log(Log::ENTRY_WARNING,
                             "Settings file \"%s\" cannot be read (%s): every display gets the default placement.\n",
                             settings->getLoadFailurePath(), settings->getLoadFailureReason());
            // Tested separately from the unreadable file, and neither warning ends the load: the
            // section is still fetched afterwards.
            if (settings->getLoadFailure() == internal::Settings::LOAD_FAILURE_NOT_COPIED)
                if (Log* log = Log::get())
                    log->log(Log::ENTRY_WARNING,
                             "Settings file \"%s\" was not created (%s): the machine-wide settings are read and "
                             "used, but changes to them cannot be saved.\n",
                             settings->getLoadFailurePath(), settings->getLoadFailureReason());
            return static_cast<const internal::DisplaySettings*>(
                settings->getSettings(internal::SettingsBase::TYPE_DISPLAY));
        });
    for (int i = 0; i < count; ++i)
        mergeRecord(table[i], section);
}

} // namespace holvek::common::display
