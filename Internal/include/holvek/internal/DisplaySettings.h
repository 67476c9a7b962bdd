#pragma once

#include "holvek/internal/InternalExport.h"
#include "holvek/internal/SettingsBase.h"

#include <vector>

class TiXmlElement;

namespace holvek::internal
{

/// The display section: the geometry of each display the kit knows by number (Settings/Hardware/
/// Displays) and the accepted displays by EDID identity (Settings/Hardware/DisplayHolvekEdids,
/// read only: saving never touches that list in the file).
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked).
class HV_INTERNAL_API DisplaySettings : public SettingsBase
{
public:
    /// One display: its number, name, placement relative to the tracker and physical size.
    struct DisplayData
    {
        DisplayData() : name{}, id(0), angle{}, offset{}, width(0.0f), height(0.0f) {}

        char name[128];  ///< terminated; longer names are cut to 127 characters
        int id;          ///< display number, from 1 in enumeration order; the key of the list
        float angle[2];  ///< rotation about the tracker's x and y axes, degrees
        float offset[3]; ///< position, metres
        float width;     ///< metres
        float height;    ///< metres
    };

    /// An accepted display: EDID manufacturer code and upper-case hexadecimal model number,
    /// e.g. "ABC1234", with a free comment.
    struct DisplayManufacturerModelEdidData
    {
        DisplayManufacturerModelEdidData() : string{}, comment{} {}

        /// Manufacturer code and model number, e.g. "ABC1234"; terminated.
        char string[128];
        /// Free text; terminated.
        char comment[128];
    };

    /// No displays, primary id 0, not dirty; the document is not owned.
    explicit DisplaySettings(TiXmlDocument* document);

    bool load() override;
    bool save() override;
    /// Has no built-in defaults: does nothing and returns false.
    bool loadFromDefault();

    /// The id of the primary display (Displays primary_id).
    int getPrimaryId() const;
    /// Marks dirty only when the id changes; always true.
    bool setPrimaryId(int id);

    /// The display records in file order: their number, and the one at index (false, data unchanged,
    /// past the end).
    ///@{
    unsigned int getNumDisplays() const;
    bool getDisplayByIndex(unsigned int index, DisplayData& data) const;
    ///@}

    /// The first record with that id (a file may carry duplicates).
    bool getDisplayById(unsigned int id, DisplayData& data) const;
    /// Appends the record; false, nothing changed, when a record with the same id exists.
    bool addDisplay(const DisplayData& data);
    /// Removes the record at index; false, nothing changed, past the end.
    bool removeDisplayByIndex(unsigned int index);
    /// Removes the first record with that id.
    bool removeDisplayById(int id);

    /// The accepted identities in file order: their number, and the one at index (false, data
    /// unchanged, past the end).
    ///@{
    unsigned int getNumDisplayEdids() const;
    bool getDisplayEdidByIndex(unsigned int index, DisplayManufacturerModelEdidData& data) const;
    ///@}

    /// Whether manufacturerCode followed by modelNumber, exactly seven characters, equals an
    /// accepted identity (case-sensitive). An empty list accepts nothing.
    bool isManufacturerCodeModelNumberValidHolvekDisplay(const char* const manufacturerCode,
                                                         const char* const modelNumber) const;

private:
    void readDisplay(TiXmlElement* element, DisplayData& data);
    void writeDisplay(TiXmlElement* element, const DisplayData& data);
    void readDisplayEdid(TiXmlElement* element, DisplayManufacturerModelEdidData& data);

    int m_primaryId;
    std::vector<DisplayData> m_displays;
    std::vector<DisplayManufacturerModelEdidData> m_displayEdids;
};

} // namespace holvek::internal
