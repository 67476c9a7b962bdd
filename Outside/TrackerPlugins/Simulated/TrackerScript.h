#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace holvek::simulated
{

// One line of a script: a target's pose and buttons at one time stamp.
struct ScriptSample
{
    int targetId;
    float position[3];    // metres
    float orientation[4]; // unit quaternion w, x, y, z
    unsigned int buttons; // bit i: button i held
};

// The samples of consecutive lines with one time stamp: what one capture delivers.
struct ScriptFrame
{
    double time;
    std::vector<ScriptSample> samples;
};

// Reads a script: one sample per line,
//
//   time  target-id  x y z  w qx qy qz  [button-bits]
//
// separated by blanks; '#' starts a comment, blank lines are ignored. Times never decrease; lines
// with one time stamp form one frame. A line that does not parse, names a target other than those
// in validIds, has no unit quaternion or goes back in time is reported to report once, with its line
// number, and skipped. Returns false when the stream reports a read error.
bool readScript(std::istream& in, const std::string& name, const std::vector<int>& validIds,
                std::vector<ScriptFrame>& frames, std::ostream& report);

} // namespace holvek::simulated
