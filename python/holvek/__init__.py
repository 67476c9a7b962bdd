"""Holvek for Python: head-tracked stereo through the kit's C library (HVC), with numpy arrays.

    import holvek
    holvek.open_log("my-app.log")
    with holvek.TrackerSystem() as tracking, holvek.StereoWindow(0, 0, 1920, 1080) as window:
        frustum = window.add_viewport().frustum
        head = tracking.default_target(holvek.Role.HEAD)
        tracking.capture()
        pose, is_new = head.pose()
        frustum.set_head_pose(pose)
        view, projection = frustum.view_matrix(holvek.Eye.LEFT), frustum.projection_matrix(holvek.Eye.LEFT)

Matrices are 4 x 4 float32 arrays, row-major for column vectors (p' = M @ p, the translation in the
last column); OpenGL takes them with transpose = GL_TRUE. A failed call raises HolvekError, whose
message is the library's text and whose code is its HV_ERROR_... value.
"""

import ctypes
import enum

from ._capi import HolvekError, call
from . import _capi
from .stereo import (DisplayInfo, Eye, FrustumBounds, StereoFrustum, StereoViewport, StereoWindow, Unit,
                     WindowType, displays, left_right_detect_initialize, left_right_detect_shutdown,
                     left_right_detect_sync, left_right_detect_update, stereo_hardware_present)
from .tracker import (AdaptiveFilterParameters, BufferedPose, Filter, MouseButton, OneEuroFilterParameters,
                      PluginState, Role, TrackerDevice, TrackerSystem, TrackerTarget)


class LogLevel(enum.IntEnum):
    ERROR = 0
    WARNING = 1
    INFO = 2


def open_log(file_name, level=LogLevel.INFO, use_log_directory=False):
    """Opens the process's one log; the kit's own warnings (an unreadable settings file, a plug-in
    that does not load) go there. A log that is open already stays."""
    call("hvLogOpen", str(file_name).encode("utf-8"), int(level), 1 if use_log_directory else 0)


def close_log():
    call("hvLogClose")


def log(message, level=LogLevel.INFO):
    call("hvLogWrite", int(level), str(message).encode("utf-8"))


def set_settings_file(path):
    """Names the one settings file this process reads and saves, in place of the profiles' search;
    None forgets it (then HOLVEK_SETTINGS names it, or the profiles are searched)."""
    call("hvSettingsSetFile", str(path).encode("utf-8") if path is not None else None)


def settings_file():
    """The file named by set_settings_file or HOLVEK_SETTINGS, or None (the profiles are searched)."""
    path = ctypes.c_char_p()
    if not _capi.call_or_none("hvSettingsGetFile", _capi.ERROR_NOT_FOUND, ctypes.byref(path)):
        return None
    return _capi.text(path.value)


def check_settings():
    """(kind, path, reason) of the settings file as the kit will read it: kind 0 when it loads
    (path the file it read), 1 when there is none, 2 to 5 when one is there but does not load (see
    the C header's HV_SETTINGS_...); reason says why in words."""
    kind = ctypes.c_int()
    path, reason = ctypes.c_char_p(), ctypes.c_char_p()
    call("hvSettingsCheck", ctypes.byref(kind), ctypes.byref(path), ctypes.byref(reason))
    return kind.value, _capi.text(path.value), _capi.text(reason.value)


__all__ = [
    "HolvekError", "LogLevel", "open_log", "close_log", "log", "set_settings_file", "settings_file", "check_settings",
    "TrackerSystem", "TrackerDevice", "TrackerTarget", "Role", "Filter", "PluginState", "MouseButton", "AdaptiveFilterParameters",
    "OneEuroFilterParameters", "BufferedPose",
    "displays", "stereo_hardware_present", "DisplayInfo", "StereoWindow", "StereoViewport", "StereoFrustum",
    "FrustumBounds", "Unit", "Eye", "WindowType",
    "left_right_detect_initialize", "left_right_detect_update", "left_right_detect_sync",
    "left_right_detect_shutdown",
]
