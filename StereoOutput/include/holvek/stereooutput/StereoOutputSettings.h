#pragma once

#include "holvek/stereooutput/StereoFormat.h"
#include "holvek/stereooutput/StereoOutputExport.h"

#include <holvek/internal/SettingsBase.h>

#include <string>

namespace holvek::stereooutput
{

/// The settings file's choice of stereo format and eye order: the element
/// Settings/Hardware/StereoOutput with the attributes "format" and "eye_order", each a word of
/// StereoFormat::getName. Without the element (or either attribute) the format is QUAD_BUFFER and
/// the eyes go LEFT_FIRST; a window without left and right back buffers then shows the eyes side by
/// side (the application's fallback, see StereoCompositor::canCompose).
///
/// @code{.xml}
/// <StereoOutput format="ROW_INTERLEAVED" eye_order="LEFT_FIRST" />
/// @endcode
///
/// A section of the same document as the kit's own sections: create it from the document, or from
/// any section of a loaded Settings, which shares its document.
///
/// Thread safety: single-thread: a section and every copy that shares its XML document belong to
/// one thread at a time (the document is not locked).
class HV_STEREO_OUTPUT_API StereoOutputSettings : public holvek::internal::SettingsBase
{
public:
    /// The values without the element.
    static constexpr StereoFormat::Type DEFAULT_FORMAT = StereoFormat::FORMAT_QUAD_BUFFER;
    /// @copydoc DEFAULT_FORMAT
    static constexpr StereoFormat::EyeOrder DEFAULT_EYE_ORDER = StereoFormat::EYE_ORDER_LEFT_FIRST;

    /// The defaults, not dirty, on the document (not owned; may be null).
    explicit StereoOutputSettings(TiXmlDocument* document);
    /// The defaults, not dirty, on the document that the given section reads and writes.
    explicit StereoOutputSettings(const holvek::internal::SettingsBase& sectionOfTheDocument);
    ~StereoOutputSettings() override;
    /// Copies share the document.
    StereoOutputSettings(const StereoOutputSettings& other) = default;
    /// @copydoc StereoOutputSettings(const StereoOutputSettings&)
    StereoOutputSettings& operator=(const StereoOutputSettings& other) = default;

    /// Reads the element; false when the document has none, and the values stay as they were. A word
    /// that names no format or eye order leaves that value as it was and is described by
    /// getProblem(); the rest of the element still loads.
    bool load() override;
    /// Writes the element (creating Settings/Hardware/StereoOutput where missing) and the document to
    /// its file; false without a document or when the file cannot be written.
    bool save() override;

    /// The format and eye order read or set.
    StereoFormat::Type getFormat() const;
    /// @copydoc getFormat
    StereoFormat::EyeOrder getEyeOrder() const;
    /// False, with no change, for a value outside the list; marks the section dirty when the value changes.
    bool setFormat(StereoFormat::Type format);
    /// @copydoc setFormat
    bool setEyeOrder(StereoFormat::EyeOrder order);

    /// What the last load() found wrong in the element, one line per attribute: the file, the
    /// element, the value and the words accepted. Empty when nothing was wrong.
    const char* getProblem() const;

private:
    StereoFormat::Type m_format = DEFAULT_FORMAT;
    StereoFormat::EyeOrder m_eyeOrder = DEFAULT_EYE_ORDER;
    std::string m_problem;
};

} // namespace holvek::stereooutput
