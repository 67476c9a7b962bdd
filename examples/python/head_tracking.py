#!/usr/bin/python3
"""Head-tracked stereo matrices from Python: reads the settings, starts the tracker, and prints the
head pose and the left and right eyes' view and projection matrices for a few frames.

    PYTHONPATH=<prefix>/lib/python3.11/dist-packages /usr/bin/python3 head_tracking.py [frames]
"""

import sys

import numpy

import holvek


def main(frames):
    numpy.set_printoptions(precision=4, suppress=True)
    holvek.open_log("head-tracking.log")
    kind, path, reason = holvek.check_settings()
    if kind > 1:
        print("the settings file %s does not load: %s" % (path, reason))

    displays = holvek.displays()
    first = displays[0] if displays else None
    rect = (first.x, first.y, first.width, first.height) if first else (0, 0, 1600, 1200)
    with holvek.TrackerSystem() as tracking, holvek.StereoWindow(*rect) as window:
        frustum = window.add_viewport(follow_window_size=True).frustum
        head = tracking.default_target(holvek.Role.HEAD)
        if head is None:
            print("no head target in the settings: the head stays where the frustum assumes it")
        for frame in range(frames):
            tracking.capture()
            if head is not None:
                pose, is_new = head.pose()
                frustum.set_head_pose(pose)
                print("frame %d: head at %s m%s" % (frame, pose[:3, 3], "" if is_new else " (no new pose)"))
            for eye in (holvek.Eye.LEFT, holvek.Eye.RIGHT):
                print("  %s view\n%s" % (eye.name.lower(), frustum.view_matrix(eye)))
                print("  %s projection\n%s" % (eye.name.lower(), frustum.projection_matrix(eye)))
    holvek.close_log()


if __name__ == "__main__":
    main(int(sys.argv[1]) if len(sys.argv) > 1 else 3)
