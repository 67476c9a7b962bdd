#pragma once

#include "holvek/common/CommonExport.h"
#include "holvek/common/Lockable.h"

namespace holvek::common
{

class ReferenceObject;
// Instantiated once, inside HVCommon. Not on Windows: a DLL exports no inline member (nor those of
// the nested LockedPtr), so there every module instantiates the inline members it uses.
#ifndef _WIN32
extern template class HV_COMMON_API Lockable<ReferenceObject>;
#endif

/// The base of every long-lived tracker and stereo object: an intrusive, thread-safe reference count
/// and a per-object recursive lock for the application (the kit never takes it).
/// The creator holds the first reference; the release that brings the count to 0 deletes the object
/// through its virtual destructor, inside the library that defined it. Create objects with new.
///
/// Thread safety: addReference, removeReference and getReferenceCount from any thread
/// (interlocked), and the lock from any thread; everything else as the derived class says.
class HV_COMMON_API ReferenceObject : public Lockable<ReferenceObject>
{
public:
    /// Count 1: the creator's reference.
    ReferenceObject();
    /// Runs when the last reference goes (or for an object that was never shared).
    virtual ~ReferenceObject();

    ReferenceObject(const ReferenceObject&) = delete;
    ReferenceObject& operator=(const ReferenceObject&) = delete;

    /// Adds a reference (interlocked).
    virtual void addReference();
    /// Removes a reference (interlocked); the one that brings the count to 0 deletes the object. The
    /// caller must not touch the object after releasing its last reference.
    virtual void removeReference();
    /// The count at the moment of the read; another thread may change it right after.
    virtual int getReferenceCount() const;

private:
    /// Changed and read only by interlocked operations.
    mutable int m_referenceCount;
};

} // namespace holvek::common
