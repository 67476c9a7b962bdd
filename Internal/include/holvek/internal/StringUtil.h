#pragma once

#include "holvek/internal/InternalExport.h"

namespace holvek::internal
{

/// Byte-wise case conversion, used by the settings sections before they compare keywords.
///
/// Thread safety: any thread (pure functions on the caller's strings).
class HV_INTERNAL_API StringUtil
{
public:
    /// Writes the converted characters and a terminator to destination (which must hold the
    /// source's length plus one) and returns the number converted. A null argument returns 0;
    /// an empty source returns 0 and leaves destination untouched.
    ///@{
    static int toUpper(const char* source, char* destination);
    static int toLower(const char* source, char* destination);
    ///@}
};

} // namespace holvek::internal
