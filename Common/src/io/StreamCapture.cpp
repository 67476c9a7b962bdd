#include "holvek/common/StreamCapture.h"

#include "holvek/platform/Pipe.h"

#include <cstdio>
#include <iostream>

namespace holvek::common
{

namespace
{

const int NO_DESCRIPTOR = -1;

void closeIfOpen(int descriptor)
{
    if (descriptor != NO_DESCRIPTOR)
        platform::closeDescriptor(descriptor);
}

} // namespace

StreamCapture::StreamCapture(unsigned int bufferSize)
    : m_readDescriptor(NO_DESCRIPTOR), m_writeDescriptor(NO_DESCRIPTOR), m_savedDescriptor(NO_DESCRIPTOR),
      m_isCapturing(false)
{
    int ends[2];
    if (platform::createPipe(ends, bufferSize) != 0)
        return;
    m_readDescriptor = ends[0];
    m_writeDescriptor = ends[1];
    m_savedDescriptor = platform::duplicateDescriptor(platform::standardOutputDescriptor());
}

StreamCapture::~StreamCapture()
{
    if (m_isCapturing)
        stop();
    closeIfOpen(m_savedDescriptor);
    closeIfOpen(m_writeDescriptor);
    closeIfOpen(m_readDescriptor);
}

int StreamCapture::start()
{
    // Without the saved copy standard output could never be given back, so nothing is redirected.
    if (m_writeDescriptor == NO_DESCRIPTOR || m_savedDescriptor == NO_DESCRIPTOR)
        return -1;
    std::fflush(stdout);
    int redirected = platform::duplicateDescriptorTo(m_writeDescriptor, platform::standardOutputDescriptor());
    if (redirected != 0)
        return redirected;
    m_isCapturing = true;
    // std::cout writes through stdout while synchronised, and unbuffered stdout leaves nothing waiting.
    std::ios::sync_with_stdio(true);
    return std::setvbuf(stdout, nullptr, _IONBF, 0);
}

int StreamCapture::stop()
{
    if (m_savedDescriptor == NO_DESCRIPTOR)
        return -1;
    int restored = platform::duplicateDescriptorTo(m_savedDescriptor, platform::standardOutputDescriptor());
    if (restored != 0)
        return restored;
    m_isCapturing = false;
    std::ios::sync_with_stdio(true);
    return 0;
}

int StreamCapture::getBuffer(char* buffer, unsigned int size)
{
    if (m_readDescriptor == NO_DESCRIPTOR || !buffer || size == 0)
        return -1;
    // An empty pipe would keep the read waiting for output that may never come.
    if (platform::pendingBytes(m_readDescriptor) == 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    int count = platform::readDescriptor(m_readDescriptor, buffer, size - 1);
    if (count < 0)
        return -1;
    buffer[count] = '\0';
    return count;
}

} // namespace holvek::common
