"""Displays, stereo windows with their viewports and frusta, and left/right frame detection."""

import collections
import ctypes
import enum

import numpy

from . import _capi
from ._capi import call
from ._matrix import empty_matrix, matrix_argument, pointer


class Unit(enum.IntEnum):
    METERS = 0
    INCHES = 1
    FEET = 2


class Eye(enum.IntEnum):
    LEFT = 0
    RIGHT = 1
    CENTER = 2


class WindowType(enum.IntEnum):
    GL = 0
    DIRECT3D9 = 1
    DIRECT3D10 = 2
    DIRECT3D11 = 3


DisplayInfo = collections.namedtuple(
    "DisplayInfo",
    "display_id is_stereo_display manufacturer_code model_number serial_number product_name monitor_device_id "
    "adapter_device_name x y width height refresh_rate physical_width physical_height offset angle")
DisplayInfo.__doc__ = """One display: its settings id, whether its EDID identity is an accepted stereo display, its
identity, its desktop rectangle (pixels), refresh rate (Hz), physical size (metres), and its placement from the
settings: offset (the centre in tracker space, metres) and angle (degrees about the tracker's x, then y axis)."""

FrustumBounds = collections.namedtuple("FrustumBounds", "left right top bottom near_clip far_clip")


def displays():
    """A snapshot of the attached displays, with their placement from the settings file."""
    handle = ctypes.c_void_p()
    call("hvDisplaysCreate", ctypes.byref(handle))
    try:
        count = ctypes.c_int()
        call("hvDisplaysGetCount", handle, ctypes.byref(count))
        result = []
        for index in range(count.value):
            record = _capi.DisplayInfoRecord()
            call("hvDisplaysGetInfo", handle, index, ctypes.byref(record))
            result.append(DisplayInfo(
                record.displayId, bool(record.isStereoDisplay), _capi.text(record.manufacturerCode),
                _capi.text(record.modelNumber), record.serialNumber, _capi.text(record.productName),
                _capi.text(record.monitorDeviceId), _capi.text(record.adapterDeviceName), record.x, record.y,
                record.width, record.height, record.refreshRate, record.physicalWidth, record.physicalHeight,
                numpy.array(record.offset[:], dtype=numpy.float32), numpy.array(record.angle[:], dtype=numpy.float32)))
        return result
    finally:
        call("hvDisplaysDestroy", handle)


def stereo_hardware_present():
    handle = ctypes.c_void_p()
    call("hvDisplaysCreate", ctypes.byref(handle))
    try:
        present = ctypes.c_int()
        call("hvDisplaysIsStereoHardwarePresent", handle, ctypes.byref(present))
        return bool(present.value)
    finally:
        call("hvDisplaysDestroy", handle)


def _rect(name, handle):
    x, y, width, height = ctypes.c_int(), ctypes.c_int(), ctypes.c_uint(), ctypes.c_uint()
    call(name, handle, ctypes.byref(x), ctypes.byref(y), ctypes.byref(width), ctypes.byref(height))
    return x.value, y.value, width.value, height.value


class StereoWindow(_capi.OwnedHandle):
    """The application's window on the desktop (pixels); it hands the placement of the display under
    its centre to its viewports. close() (or the end of a with block) destroys it with its viewports."""

    _DESTROY = "hvStereoWindowDestroy"

    def __init__(self, x=0, y=0, width=1600, height=1200):
        handle = ctypes.c_void_p()
        call("hvStereoWindowCreate", x, y, width, height, ctypes.byref(handle))
        self._handle = handle
        self._viewports = []

    def move(self, x, y):
        call("hvStereoWindowMove", self._handle, x, y)

    def resize(self, width, height):
        call("hvStereoWindowResize", self._handle, width, height)

    @property
    def rect(self):
        """(x, y, width, height) in pixels."""
        return _rect("hvStereoWindowGetRect", self._handle)

    @property
    def current_display(self):
        """The index of the display under the window's centre at the last move, or -1."""
        index = ctypes.c_int()
        call("hvStereoWindowGetCurrentDisplay", self._handle, ctypes.byref(index))
        return index.value

    def add_viewport(self, x=0, y=0, width=1, height=1, follow_window_size=True):
        """A viewport in pixels from the window's top-left corner; with follow_window_size it takes
        the window's size now and on every resize."""
        handle = ctypes.c_void_p()
        call("hvStereoViewportCreate", self._handle, x, y, width, height, 1 if follow_window_size else 0,
             ctypes.byref(handle))
        viewport = StereoViewport(self, handle)
        self._viewports.append(viewport)
        return viewport


class StereoViewport:
    """A rectangle of its window with the stereo frustum that renders it."""

    def __init__(self, window, handle):
        self._window = window
        self._handle = handle
        frustum = ctypes.c_void_p()
        call("hvStereoViewportGetFrustum", handle, ctypes.byref(frustum))
        self.frustum = StereoFrustum(self, frustum)

    def close(self):
        """Takes the viewport out of its window and destroys it."""
        if self._handle is not None:
            call("hvStereoViewportDestroy", self._handle)
            self._handle = None

    def move(self, x, y):
        call("hvStereoViewportMove", self._handle, x, y)

    def resize(self, width, height):
        call("hvStereoViewportResize", self._handle, width, height)

    @property
    def rect(self):
        return _rect("hvStereoViewportGetRect", self._handle)


class StereoFrustum:
    """A viewport's stereo camera: the head pose in, per-eye view and projection matrices out (4 x 4
    float32, row-major for column vectors: for OpenGL upload with transpose = GL_TRUE)."""

    def __init__(self, viewport, handle):
        self._viewport = viewport
        self._handle = handle

    def set_head_pose(self, pose, unit=Unit.METERS):
        """The head pose in tracker space (TrackerTarget.pose()[0]). A NaN or infinity is refused."""
        matrix = matrix_argument(pose, "pose")
        call("hvStereoFrustumSetHeadPose", self._handle, pointer(matrix), int(unit))

    def head_pose(self, unit=Unit.METERS):
        matrix = empty_matrix()
        call("hvStereoFrustumGetHeadPose", self._handle, int(unit), pointer(matrix))
        return matrix

    @property
    def head_tracking(self):
        enabled = ctypes.c_int()
        call("hvStereoFrustumIsHeadTrackingEnabled", self._handle, ctypes.byref(enabled))
        return bool(enabled.value)

    @head_tracking.setter
    def head_tracking(self, enabled):
        call("hvStereoFrustumSetHeadTrackingEnabled", self._handle, 1 if enabled else 0)

    def view_matrix(self, eye):
        """World space to the eye's camera."""
        matrix = empty_matrix()
        call("hvStereoFrustumGetViewMatrix", self._handle, int(eye), pointer(matrix))
        return matrix

    def projection_matrix(self, eye):
        """The eye's off-axis projection (glFrustum's matrix)."""
        matrix = empty_matrix()
        call("hvStereoFrustumGetProjectionMatrix", self._handle, int(eye), pointer(matrix))
        return matrix

    def tracker_to_world(self):
        """Tracker-space metres to world space: draw a tracked object with tracker_to_world() @ pose."""
        matrix = empty_matrix()
        call("hvStereoFrustumGetTrackerToWorld", self._handle, pointer(matrix))
        return matrix

    def eye_position(self, eye):
        """The eye in display space, metres, from the viewport centre."""
        position = numpy.empty(3, dtype=numpy.float32)
        call("hvStereoFrustumGetEyePosition", self._handle, int(eye), pointer(position))
        return position

    def bounds(self, eye):
        record = _capi.FrustumBoundsRecord()
        call("hvStereoFrustumGetBounds", self._handle, int(eye), ctypes.byref(record))
        return FrustumBounds(record.left, record.right, record.top, record.bottom, record.nearClip, record.farClip)

    def set_clip_planes(self, near_clip, far_clip, unit=Unit.METERS):
        call("hvStereoFrustumSetClipPlanes", self._handle, near_clip, far_clip, int(unit))

    def clip_planes(self, unit=Unit.METERS):
        near_clip, far_clip = ctypes.c_float(), ctypes.c_float()
        call("hvStereoFrustumGetClipPlanes", self._handle, int(unit), ctypes.byref(near_clip), ctypes.byref(far_clip))
        return near_clip.value, far_clip.value

    def set_eye_separation(self, inter_pupillary_distance, stereo_level=1.0, unit=Unit.METERS):
        call("hvStereoFrustumSetEyeSeparation", self._handle, inter_pupillary_distance, stereo_level, int(unit))

    def eye_separation(self, unit=Unit.METERS):
        """(inter-pupillary distance, stereo level)."""
        distance, level = ctypes.c_float(), ctypes.c_float()
        call("hvStereoFrustumGetEyeSeparation", self._handle, int(unit), ctypes.byref(distance), ctypes.byref(level))
        return distance.value, level.value

    @property
    def world_scale(self):
        scale = ctypes.c_float()
        call("hvStereoFrustumGetWorldScale", self._handle, ctypes.byref(scale))
        return scale.value

    @world_scale.setter
    def world_scale(self, scale):
        call("hvStereoFrustumSetWorldScale", self._handle, scale)


def left_right_detect_initialize(window, window_type=WindowType.GL, context=None):
    """Registers the window for the display service's left/right synchronisation and synchronises it."""
    call("hvLeftRightDetectInitialize", window._handle, int(window_type), context)


def left_right_detect_update():
    call("hvLeftRightDetectUpdate")


def left_right_detect_sync(window, context=None):
    call("hvLeftRightDetectSync", window._handle, context)


def left_right_detect_shutdown():
    call("hvLeftRightDetectShutdown")
