#pragma once

#include "holvek/common/CommonExport.h"

#include <iosfwd>

namespace holvek::common
{

class Ray;
class Transform;

/// The polymorphic base of the bounding volumes: empty, infinite or finite. Its virtual operations do
/// nothing here; BoundingBox and BoundingSphere override only the destructor, transform and the ray
/// test, and add typed overloads of the rest. So assigning, comparing, combining or intersecting
/// through a Bounds reference reaches these base forms: assignment copies nothing, == is false,
/// combine changes nothing and intersect is false. Use the derived types for those.
///
/// Thread safety: a value with virtual queries: any thread; one object is shared between threads
/// only for reading.
class HV_COMMON_API Bounds
{
public:
    /// Empty and not infinite.
    Bounds() : m_empty(true), m_infinite(false) {}
    /// Copies the two flags.
    Bounds(const Bounds& other) = default;

    /// The virtual operations, in this order. The base forms: assignment copies nothing, == is false
    /// and != true, combine and transform change nothing, both intersect forms are false.
    ///@{
    virtual ~Bounds();
    virtual Bounds& operator=(const Bounds& other);
    virtual bool operator==(const Bounds& other) const;
    virtual bool operator!=(const Bounds& other) const;
    virtual void combine(const Bounds& other);
    virtual void transform(const Transform& pose);
    virtual bool intersect(const Bounds& other) const;
    virtual bool intersect(const Ray& ray) const;
    ///@}

    /// Emptying also clears infinite; making infinite also clears empty.
    ///@{
    void setEmpty(bool empty)
    {
        m_empty = empty;
        if (empty)
            m_infinite = false;
    }
    bool isEmpty() const { return m_empty; }
    void setInfinite(bool infinite)
    {
        m_infinite = infinite;
        if (infinite)
            m_empty = false;
    }
    bool isInfinite() const { return m_infinite; }
    ///@}

protected:
    /// Holds no point; never together with m_infinite.
    bool m_empty;
    /// Holds every point.
    bool m_infinite;
};

/// Writes a BoundingBox or BoundingSphere as its own type does; any other Bounds as "Bounds(empty)",
/// "Bounds(infinite)" or "Bounds(finite)".
/// \relates Bounds
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const Bounds& bounds);

} // namespace holvek::common
