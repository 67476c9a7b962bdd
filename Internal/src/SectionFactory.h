#pragma once

#include "holvek/internal/SettingsBase.h"

// The section class behind each SettingsBase::Type.

namespace holvek::internal::detail
{

// A new section of that type bound to document, not yet loaded; null for an unknown type.
SettingsBase* createSection(SettingsBase::Type type, TiXmlDocument* document);

// Turns section (of that type) into a freshly loaded section of document, in place, so that
// pointers the caller holds stay valid.
void recreateSection(SettingsBase::Type type, SettingsBase& section, TiXmlDocument* document);

} // namespace holvek::internal::detail
