#include "holvek/common/AtomicBool.h"

#include "holvek/platform/Atomic.h"

namespace holvek::common
{

namespace
{
// One sequentially consistent read, which many threads may make at once without writing the line.
int read(const int& value)
{
    return platform::interlockedRead(&value);
}
} // namespace

AtomicBool::AtomicBool() : m_value(0) {}

AtomicBool::AtomicBool(bool value) : m_value(value ? 1 : 0) {}

AtomicBool::AtomicBool(const AtomicBool& other) : m_value(read(other.m_value) == 1 ? 1 : 0) {}

bool AtomicBool::operator=(bool value)
{
    platform::interlockedExchange(&m_value, value ? 1 : 0);
    return value;
}

AtomicBool& AtomicBool::operator=(const AtomicBool& other)
{
    // Two atomic steps, not one: other may change in between, and this object then gets the value
    // seen by the read.
    platform::interlockedExchange(&m_value, read(other.m_value));
    return *this;
}

} // namespace holvek::common
