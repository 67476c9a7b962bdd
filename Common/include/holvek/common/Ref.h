#pragma once

#include <cstddef>
#include <utility>

namespace holvek::common
{

/// An owning handle to a reference-counted object (ReferenceObject and everything built on it): it
/// holds one reference and removes it when it goes away, so a created object cannot leak. Header-only
/// and allocation-free; the raw API (addReference/removeReference) stays for code that wants it.
///
///     Ref<TrackerSystem> system = Ref<TrackerSystem>::adopt(new TrackerSystem());  // the creator's reference
///     Ref<OneEuroTrackerFilter> filter = Ref<OneEuroTrackerFilter>::adopt(new OneEuroTrackerFilter());
///     head->setTrackerFilter(filter.get());    // the target takes a reference of its own
///     Ref<TrackerTarget> held(head);           // adds a reference to an object someone else owns
///
/// Thread safety: one Ref is not to be changed from two threads at once; two Refs to one object may
/// be used from different threads (the count is interlocked).
template <typename T>
class Ref
{
public:
    Ref() = default;
    /// Holds nothing: Ref() and Ref(nullptr).
    Ref(std::nullptr_t) {}
    /// Shares: adds a reference to an object held elsewhere (null holds nothing).
    explicit Ref(T* object) : m_object(object)
    {
        if (m_object)
            m_object->addReference();
    }
    /// Takes over the reference the caller holds, typically the creator's of a fresh `new`.
    static Ref adopt(T* object)
    {
        Ref ref;
        ref.m_object = object;
        return ref;
    }

    /// Copies share: the object gains a reference.
    Ref(const Ref& other) : Ref(other.m_object) {}
    /// Moves take over other's reference; other holds nothing afterwards.
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    /// From a Ref to a derived type, sharing the object.
    template <typename U>
    Ref(const Ref<U>& other) : Ref(other.get())
    {
    }
    /// Holds what other holds; the reference held before is removed.
    Ref& operator=(Ref other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref() { reset(); }

    /// Removes the reference held, if any.
    void reset()
    {
        if (T* object = std::exchange(m_object, nullptr))
            object->removeReference();
    }
    /// Gives the held reference to the caller, who must remove it; the Ref is empty afterwards.
    T* release() { return std::exchange(m_object, nullptr); }

    /// The object held, or null.
    ///@{
    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    ///@}

    /// Refs compare by the object they hold.
    ///@{
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_object == b.m_object; }
    friend bool operator!=(const Ref& a, const Ref& b) { return a.m_object != b.m_object; }
    ///@}

private:
    T* m_object = nullptr;
};

} // namespace holvek::common
