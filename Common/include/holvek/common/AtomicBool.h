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

    /// The value, read with an interlocked operation (inline: a timer reads its flag with every
    /// reading of its clock).
    HV_COMMON_INLINE_API operator bool() const { return __atomic_load_n(&m_value, __ATOMIC_SEQ_CST) == 1; }
    /// Returns the value assigned (not the previous one).
    ///@{
    bool operator=(bool value);
    AtomicBool& operator=(const AtomicBool& other);
    ///@}

private:
    mutable int m_value;
};

} // namespace holvek::common
