// Members that became inline keep an exported out-of-line copy in the library, for programs built
// while they were not: taking each one's address makes the compiler emit it here
// (holvek_inline_exports).
#include "holvek/common/AtomicBool.h"
#include "holvek/common/Math.h"
#include "holvek/common/Ray.h"
#include "holvek/common/Sphere.h"
#include "holvek/common/Timer.h"

#include <cstdint>
#include <utility>

namespace holvek::common
{
namespace
{

[[gnu::used]] std::pair<bool, float> (*const s_raySphere)(const Ray&, const Sphere&, bool) = &Math::intersects;
[[gnu::used]] bool (AtomicBool::*const s_atomicBoolRead)() const = &AtomicBool::operator bool;
[[gnu::used]] std::int64_t (Timer::*const s_timerTicks)() const = &Timer::getRawElapsedTicks;

} // namespace
} // namespace holvek::common
