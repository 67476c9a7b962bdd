#pragma once

#include "holvek/internal/InternalExport.h"

class TiXmlDocument;

namespace holvek::internal
{

/// The common ground of the settings document and its five sections: a dirty flag and the XML
/// document they all read and write. Copies share the document.
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked).
class HV_INTERNAL_API SettingsBase
{
public:
    /// The sections of the settings file; Settings keeps one slot per value. Like every
    /// enumeration of this library it has int as its fixed type, so a value outside the list is
    /// still a valid value that the operations can check and refuse.
    enum Type : int
    {
        TYPE_CALIBRATION = 0,
        TYPE_CONTROL_PANEL = 1,
        TYPE_DISPLAY = 2,
        TYPE_TRACKER = 3,
        TYPE_USER = 4
    };

    /// Not dirty; the document is not owned and may be null.
    explicit SettingsBase(TiXmlDocument* document);
    /// Copies share the document and take the dirty flag as it is.
    ///@{
    SettingsBase(const SettingsBase& other) = default;
    SettingsBase& operator=(const SettingsBase& other) = default;
    ///@}
    /// Leaves the document alone: it is not owned.
    virtual ~SettingsBase();

    /// True after a setter changed a value that no successful load or save has settled yet.
    bool isDirty() const;

    /// Reads this object's part of the document; false when its element is missing.
    virtual bool load() = 0;
    /// Writes this object's part into the document, creating missing elements, then writes the
    /// whole document to the file it is named after; false without a document or when writing fails.
    virtual bool save() = 0;

protected:
    /// A setter changed a value that no load or save has settled yet.
    bool m_dirty;
    /// The document read and written; shared, not owned, may be null.
    TiXmlDocument* m_document;
};

} // namespace holvek::internal
