#include "holvek/stereo/StereoLeftRightDetect.h"

#include "StereoLeftRightDetectImpl.h"

#include "holvek/shared/NoThrow.h"

namespace holvek::stereo
{

StereoLeftRightDetectImpl* StereoLeftRightDetect::m_stereoLeftRightDetectImpl = nullptr;

// Each entry point stops whatever the kit, the client or the plug-in raises: nothing crosses into
// the application, and a synchronisation that raised simply did not detect.

void StereoLeftRightDetect::initialize(StereoWindow* window, WindowType type, void* context)
{
    shared::noThrow(
        [&]
        {
            if (!m_stereoLeftRightDetectImpl)
                m_stereoLeftRightDetectImpl = new StereoLeftRightDetectImpl(type);
            m_stereoLeftRightDetectImpl->registerWindow(window);
            m_stereoLeftRightDetectImpl->syncWindow(window, StereoLeftRightDetectImpl::PATTERN_VALUE, context);
        });
}

void StereoLeftRightDetect::update()
{
    if (!m_stereoLeftRightDetectImpl)
        return;
    shared::noThrow([] { m_stereoLeftRightDetectImpl->update(); });
}

bool StereoLeftRightDetect::sync(StereoWindow* window, void* context)
{
    if (!m_stereoLeftRightDetectImpl)
        return false;
    return shared::noThrow(
        false, [&]
        { return m_stereoLeftRightDetectImpl->syncWindow(window, StereoLeftRightDetectImpl::PATTERN_VALUE, context); });
}

void StereoLeftRightDetect::shutdown()
{
    StereoLeftRightDetectImpl* impl = m_stereoLeftRightDetectImpl;
    m_stereoLeftRightDetectImpl = nullptr;
    delete impl;
}

} // namespace holvek::stereo
