#pragma once

#include "holvek/common/Mutex.h"

namespace holvek::common
{

/// Gives T a recursive per-object lock. Mutex is a virtual base, so an object has exactly one mutex
/// however many paths lead to Lockable; the most derived class creates it.
///
/// Thread safety: getLockedPtr from any thread: that is what the lock is for. The lock guards only
/// what its users agree it guards; the kit's own objects never take it.
template <typename T> class Lockable : public virtual Mutex
{
public:
    /// Access to a locked object for as long as it lives; its destructor unlocks the object once.
    /// Moving passes the lock on, so it is released exactly once. One made for no object locks
    /// nothing.
    ///
    /// Thread safety: one LockedPtr belongs to the thread that made it, which owns the lock until
    /// it releases it.
    class LockedPtr
    {
    public:
        LockedPtr() = default;
        /// Waits (without time limit) until the calling thread owns the object's mutex.
        explicit LockedPtr(T* object) : m_object(object)
        {
            if (m_object)
                static_cast<Lockable*>(m_object)->lock();
        }
        /// Unlocks the object, once.
        ~LockedPtr() { release(); }

        LockedPtr(const LockedPtr&) = delete;
        LockedPtr& operator=(const LockedPtr&) = delete;
        /// Takes over other's lock; other then holds nothing.
        LockedPtr(LockedPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
        /// Releases the lock held, then takes over other's.
        LockedPtr& operator=(LockedPtr&& other) noexcept
        {
            if (this != &other)
            {
                release();
                m_object = other.m_object;
                other.m_object = nullptr;
            }
            return *this;
        }

        /// The locked object (null for a LockedPtr made for none, or moved from).
        ///@{
        T* get() const { return m_object; }
        T& operator*() const { return *m_object; }
        T* operator->() const { return m_object; }
        explicit operator bool() const { return m_object != nullptr; }
        ///@}

    private:
        void release()
        {
            if (m_object)
                static_cast<Lockable*>(m_object)->unlock();
            m_object = nullptr;
        }

        T* m_object = nullptr;
    };

    /// Locks this object and hands it out. The lock guards the object's state for the caller, so the
    /// pointer is writable although taking the lock does not change the object.
    LockedPtr getLockedPtr() const { return LockedPtr(const_cast<T*>(static_cast<const T*>(this))); }

protected:
    Lockable() = default;
    ~Lockable() = default;
};

} // namespace holvek::common
