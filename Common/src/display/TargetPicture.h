#pragma once

#include "holvek/common/TargetWindow.h"
#include "holvek/platform/DrawingWindow.h"

#include <string>
#include <vector>

// The picture of a TargetWindow as the shapes the platform's drawing window draws (the header of
// TargetWindow describes it).

namespace holvek::common::detail
{

struct PictureTarget
{
    int x;
    int y;
    TargetWindow::TargetState state;
};

std::vector<platform::Shape> targetPicture(int width, int height, const std::vector<PictureTarget>& targets,
                                           const std::string& instruction);

} // namespace holvek::common::detail
