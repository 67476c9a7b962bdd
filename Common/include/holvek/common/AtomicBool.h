#pragma once

#include "holvek/common/CommonExport.h"

namespace holvek::common
{

/// A flag that may be read and written from several threads without a lock: every access is one
/// interlocked operation on an integer holding 0 or 1.
///
/// Thread safety: any thread.
class HV_COMMON_API AtomicBool
{
public:
    /// Holds false until the owner assigns it.
    AtomicBool();
    /// Holds value.
    AtomicBool(bool value);
    /// Holds other's value, read with an interlocked operation.
    AtomicBool(const AtomicBool& other);

    /// The value, read with an interlocked operation.
    operator bool() const;
    /// Returns the value assigned (not the previous one).
    ///@{
    bool operator=(bool value);
    AtomicBool& operator=(const AtomicBool& other);
    ///@}

private:
    mutable int m_value;
};

} // namespace holvek::common
