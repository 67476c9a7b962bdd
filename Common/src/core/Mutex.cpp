#include "holvek/common/Mutex.h"

#include "holvek/platform/Mutex.h"
#include "holvek/platform/Thread.h"

namespace holvek::common
{

Mutex::Mutex() : m_mutex(platform::createMutex()) {}

Mutex::~Mutex()
{
    platform::destroyMutex(m_mutex);
}

// A null handle (creation failed) makes both calls return at once, holding nothing.
void Mutex::lock()
{
    platform::lockMutex(m_mutex);
}

void Mutex::unlock()
{
    platform::unlockMutex(m_mutex);
}

unsigned int Mutex::getThreadId()
{
    return platform::currentThreadId();
}

} // namespace holvek::common
