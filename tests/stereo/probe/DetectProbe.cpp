// Starts left/right detection for one window in a process of its own, logging to the file named by
// its argument. The tests run it from a folder without the system client beside it.
#include "holvek/common/Log.h"
#include "holvek/stereo/StereoLeftRightDetect.h"
#include "holvek/stereo/StereoWindow.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    holvek::common::Log::create(argv[1], holvek::common::Log::ENTRY_INFO, false);
    auto* window = new holvek::stereo::StereoWindow(100, 100, 800, 600);
    holvek::stereo::StereoLeftRightDetect::initialize(window,
                                                      holvek::stereo::StereoLeftRightDetect::WINDOW_TYPE_DIRECT3D9);
    holvek::stereo::StereoLeftRightDetect::update();
    holvek::stereo::StereoLeftRightDetect::shutdown();
    window->removeReference();
    holvek::common::Log::close();
    return 0;
}
