/*
 * Gives settings classes a dirty flag and a document pointer that the destructor leaves alone.
 */
#include "holvek/internal/SettingsBase.h"

namespace holvek::internal
{

SettingsBase::SettingsBase(TiXmlDocument* document) : m_dirty(false), m_document(document) {}

SettingsBase::~SettingsBase() = default;

bool SettingsBase::isDirty() const
{
    return m_dirty;
}

} // namespace holvek::internal
