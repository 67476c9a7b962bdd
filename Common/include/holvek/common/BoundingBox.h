#pragma once

#include "holvek/common/Bounds.h"
#include "holvek/common/CommonExport.h"
#include "holvek/common/Vector3.h"

#include <iosfwd>

namespace holvek::common
{

class BoundingSphere;

/// An axis-aligned bounding box from lower to upper (both inclusive). A new box is empty, with lower
/// at +infinity and upper at -infinity.
///
/// Thread safety: a value with virtual queries: any thread; one object is shared between threads
/// only for reading.
class HV_COMMON_API BoundingBox : public Bounds
{
public:
    /// Empty, with the corners at +infinity (lower) and -infinity (upper).
    BoundingBox();
    /// A finite box.
    BoundingBox(const Vector3& lower, const Vector3& upper);
    /// Copies and destroys as a value.
    ///@{
    BoundingBox(const BoundingBox& other) = default;
    ~BoundingBox() override;
    ///@}

    /// The corners; each setter makes the box finite (not empty, not infinite), even before the other
    /// corner is set. The centre is (lower + upper) / 2.
    ///@{
    void setLower(const Vector3& lower)
    {
        m_lower = lower;
        m_empty = false;
        m_infinite = false;
    }
    void setUpper(const Vector3& upper)
    {
        m_upper = upper;
        m_empty = false;
        m_infinite = false;
    }
    const Vector3& getLower() const { return m_lower; }
    const Vector3& getUpper() const { return m_upper; }
    Vector3 getCenter() const { return (m_lower + m_upper) * 0.5f; }
    ///@}

    /// The box around the eight corners moved by pose.getMatrix() (with the projective division).
    /// Empty and infinite boxes stay as they are.
    void transform(const Transform& pose) override;
    /// Slab test: false when the box lies wholly behind the origin or beside the ray.
    bool intersect(const Ray& ray) const override;

    /// An empty or infinite source makes this empty or infinite; otherwise this becomes finite with the
    /// source's corners (from a sphere, center -+ radius on each axis).
    ///@{
    virtual BoundingBox& operator=(const BoundingSphere& sphere);
    virtual BoundingBox& operator=(const BoundingBox& other);
    ///@}

    /// Boxes are equal when both are empty, both infinite, or both finite with the same corners. A box
    /// never equals a sphere.
    ///@{
    virtual bool operator==(const BoundingSphere& sphere) const;
    virtual bool operator==(const BoundingBox& other) const;
    virtual bool operator!=(const BoundingSphere& sphere) const;
    virtual bool operator!=(const BoundingBox& other) const;
    ///@}

    /// Grows to hold the other volume (a sphere through its box, center -+ radius).
    ///@{
    virtual void combine(const BoundingSphere& sphere);
    virtual void combine(const BoundingBox& other);
    ///@}

    /// Touching counts; an empty volume meets nothing, an infinite one everything that is not empty.
    ///@{
    virtual bool intersect(const BoundingSphere& sphere) const;
    virtual bool intersect(const BoundingBox& other) const;
    ///@}

private:
    Vector3 m_lower;
    Vector3 m_upper;
};

/// Writes "BoundingBox(empty)", "BoundingBox(infinite)" or "BoundingBox(lower=" lower ", upper=" upper ")".
/// \relates BoundingBox
HV_COMMON_API std::ostream& operator<<(std::ostream& stream, const BoundingBox& box);

} // namespace holvek::common
