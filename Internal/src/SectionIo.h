#pragma once

#include "DocumentFile.h"
#include "NoThrow.h"
#include "XmlValue.h"

#include <tinyxml.h>

#include <initializer_list>

// What every load() and save() of the settings shares, so that the rules of SettingsBase live
// in one place: a missing element is a false load that changes nothing, only success clears the
// dirty flag, a save writes the whole document, and no exception reaches the caller. Each
// section gives only the reading or writing of its own element.

namespace holvek::internal::detail
{

// Finds the element at path; when it is there, read(element) fills the members and dirty is
// cleared. False, nothing read, when the element (or the document) is missing.
template <typename Read>
bool loadSection(TiXmlDocument* document, std::initializer_list<const char*> path, bool& dirty, Read&& read)
{
    return noThrow(false,
                   [&]
                   {
                       TiXmlElement* element = findElement(document, path, false);
                       if (!element)
                           return false;
                       read(element);
                       dirty = false;
                       return true;
                   });
}

// Finds or creates the element at path, lets write(element) fill it, then writes the whole
// document to its file; dirty is cleared on success. False without a document.
template <typename Write>
bool saveSection(TiXmlDocument* document, std::initializer_list<const char*> path, bool& dirty, Write&& write)
{
    return noThrow(false,
                   [&]
                   {
                       TiXmlElement* element = findElement(document, path, true);
                       if (!element)
                           return false;
                       write(element);
                       return saveDocument(document, dirty);
                   });
}

} // namespace holvek::internal::detail
