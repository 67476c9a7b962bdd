"""The tracker system, its devices and targets, their pose ring and filters, and the stylus mouse."""

import collections
import ctypes
import enum


from . import _capi
from ._capi import call, call_or_none
from ._matrix import empty_matrix, from_floats, pointer


class Role(enum.IntEnum):
    """A target's role: the settings' HEAD, PRIMARY (the stylus) and SECONDARY."""
    NONE = -1
    HEAD = 0
    PRIMARY = 1
    SECONDARY = 2


class Filter(enum.IntEnum):
    NONE = 0      # raw poses
    ADAPTIVE = 1  # the adaptive averaging filter
    ONE_EURO = 2  # the 1€ filter


class PluginState(enum.IntEnum):
    NOT_REQUESTED = 0  # the device was never enabled: nothing loaded yet
    LOADED = 1
    FAILED = 2         # it did not load (never retried): the reason says why


class MouseButton(enum.IntEnum):
    NONE = -2
    LEFT = 0
    RIGHT = 1
    MIDDLE = 2


AdaptiveFilterParameters = collections.namedtuple(
    "AdaptiveFilterParameters", "threshold level start_rate stop_rate")
OneEuroFilterParameters = collections.namedtuple(
    "OneEuroFilterParameters", "min_cutoff beta derivative_cutoff")
# One buffered pose: the capture time stamp (seconds) and the 4 x 4 pose.
BufferedPose = collections.namedtuple("BufferedPose", "time pose")


def _text_of(name, handle):
    value = ctypes.c_char_p()
    call(name, handle, ctypes.byref(value))
    return _capi.text(value.value)


def _int_of(name, handle):
    value = ctypes.c_int()
    call(name, handle, ctypes.byref(value))
    return value.value


class TrackerSystem(_capi.OwnedHandle):
    """The tracker devices and targets of the settings file. Call capture() once per frame before
    reading poses; close() (or the end of a with block) destroys the system with its devices and
    targets."""

    _DESTROY = "hvTrackerSystemDestroy"

    def __init__(self):
        handle = ctypes.c_void_p()
        call("hvTrackerSystemCreate", ctypes.byref(handle))
        self._handle = handle
        count = ctypes.c_uint()
        call("hvTrackerSystemGetDeviceCount", handle, ctypes.byref(count))
        self._devices = []
        for index in range(count.value):
            device = ctypes.c_void_p()
            call("hvTrackerSystemGetDevice", handle, index, ctypes.byref(device))
            self._devices.append(TrackerDevice(self, device))
        self._targets = {}

    @property
    def devices(self):
        return list(self._devices)

    def find_device(self, name):
        """The device of that name, or None."""
        for device in self._devices:
            if device.name == name:
                return device
        return None

    def default_target(self, role):
        """The target the settings name for the role, or None; asking starts its device's plug-in."""
        handle = ctypes.c_void_p()
        if not call_or_none("hvTrackerSystemGetDefaultTarget", _capi.ERROR_NOT_FOUND, self._handle, int(role),
                            ctypes.byref(handle)):
            return None
        return self._target(handle)

    def capture(self):
        call("hvTrackerSystemCaptureTargets", self._handle)

    def start_capture_thread(self, captures_per_second):
        """Captures on a thread of the system's own (1 to 2000 times a second); the targets' pose,
        visibility, button and pose-ring reads then answer from any thread, capture() does nothing,
        and everything else waits until stop_capture_thread()."""
        call("hvTrackerSystemStartCaptureThread", self._handle, captures_per_second)

    def stop_capture_thread(self):
        call("hvTrackerSystemStopCaptureThread", self._handle)

    @property
    def capture_thread_running(self):
        return bool(_int_of("hvTrackerSystemIsCaptureThreadRunning", self._handle))

    @property
    def stylus_mouse_enabled(self):
        return bool(_int_of("hvStylusMouseIsEnabled", self._handle))

    @stylus_mouse_enabled.setter
    def stylus_mouse_enabled(self, enabled):
        call("hvStylusMouseSetEnabled", self._handle, 1 if enabled else 0)

    def set_stylus_mouse_target(self, target):
        """The stylus that drives the mouse (a target of this system), or None."""
        call("hvStylusMouseSetTarget", self._handle, target._handle if target is not None else None)

    def map_stylus_button(self, stylus_button, mouse_button):
        call("hvStylusMouseSetButtonMapping", self._handle, stylus_button, int(mouse_button))

    def _target(self, handle):
        # One Python object per target handle, so that the same target compares equal.
        key = handle.value
        if key not in self._targets:
            self._targets[key] = TrackerTarget(self, handle)
        return self._targets[key]


class TrackerDevice:
    """A tracker device of the settings, backed by its plug-in. Lives as long as its system."""

    def __init__(self, system, handle):
        self._system = system
        self._handle = handle

    @property
    def name(self):
        return _text_of("hvTrackerDeviceGetName", self._handle)

    @property
    def plugin_name(self):
        return _text_of("hvTrackerDeviceGetPluginName", self._handle)

    @property
    def enabled(self):
        return bool(_int_of("hvTrackerDeviceIsEnabled", self._handle))

    @enabled.setter
    def enabled(self, enabled):
        call("hvTrackerDeviceSetEnabled", self._handle, 1 if enabled else 0)

    @property
    def plugin_state(self):
        """(PluginState, reason, file): why the plug-in did not load ("" unless FAILED) and the file
        the loader opened ("" unless LOADED)."""
        state = ctypes.c_int()
        reason, file = ctypes.c_char_p(), ctypes.c_char_p()
        call("hvTrackerDeviceGetPluginState", self._handle, ctypes.byref(state), ctypes.byref(reason),
             ctypes.byref(file))
        return PluginState(state.value), _capi.text(reason.value), _capi.text(file.value)

    def load_plugin(self):
        """Loads the plug-in without starting the device; HolvekError with the reason when it fails."""
        call("hvTrackerDeviceLoadPlugin", self._handle)

    @property
    def base_transform(self):
        matrix = empty_matrix()
        call("hvTrackerDeviceGetBaseTransform", self._handle, pointer(matrix))
        return matrix

    @property
    def targets(self):
        count = ctypes.c_uint()
        call("hvTrackerDeviceGetTargetCount", self._handle, ctypes.byref(count))
        targets = []
        for index in range(count.value):
            handle = ctypes.c_void_p()
            call("hvTrackerDeviceGetTarget", self._handle, index, ctypes.byref(handle))
            targets.append(self._system._target(handle))
        return targets

    def find_target(self, name):
        handle = ctypes.c_void_p()
        if not call_or_none("hvTrackerDeviceFindTarget", _capi.ERROR_NOT_FOUND, self._handle, name.encode("utf-8"),
                            ctypes.byref(handle)):
            return None
        return self._system._target(handle)


class TrackerTarget:
    """A tracked object (the glasses or a stylus). Poses are 4 x 4 float32 arrays in tracker space,
    metres, row-major for column vectors (the translation is the last column)."""

    def __init__(self, system, handle):
        self._system = system
        self._handle = handle

    @property
    def name(self):
        return _text_of("hvTrackerTargetGetName", self._handle)

    @property
    def id(self):
        return _int_of("hvTrackerTargetGetId", self._handle)

    @property
    def role(self):
        return Role(_int_of("hvTrackerTargetGetRole", self._handle))

    @property
    def device(self):
        handle = ctypes.c_void_p()
        call("hvTrackerTargetGetDevice", self._handle, ctypes.byref(handle))
        for device in self._system._devices:
            if device._handle.value == handle.value:
                return device
        return None

    def pose(self):
        """(pose, is_new): D * filter(raw) * B, and whether the latest capture brought a new pose.
        Every call feeds the target's filter: read it once per frame."""
        return self._pose("hvTrackerTargetGetPose")

    def local_pose(self):
        """(pose, is_new): the plug-in's raw pose, no filter and no base transforms."""
        return self._pose("hvTrackerTargetGetLocalPose")

    @property
    def visible(self):
        return bool(_int_of("hvTrackerTargetIsVisible", self._handle))

    @property
    def buttons(self):
        """Whether each button is held at the latest capture (empty without buttons)."""
        count = ctypes.c_uint()
        call("hvTrackerTargetGetButtonCount", self._handle, ctypes.byref(count))
        held = []
        for index in range(count.value):
            pressed = ctypes.c_int()
            call("hvTrackerTargetIsButtonPressed", self._handle, index, ctypes.byref(pressed))
            held.append(bool(pressed.value))
        return tuple(held)

    def is_button_pressed(self, index):
        pressed = ctypes.c_int()
        call("hvTrackerTargetIsButtonPressed", self._handle, index, ctypes.byref(pressed))
        return bool(pressed.value)

    # The pose ring.

    @property
    def pose_buffering(self):
        return bool(_int_of("hvTrackerTargetIsPoseBufferingEnabled", self._handle))

    @pose_buffering.setter
    def pose_buffering(self, enabled):
        call("hvTrackerTargetSetPoseBufferingEnabled", self._handle, 1 if enabled else 0)

    def resize_pose_buffer(self, size):
        call("hvTrackerTargetResizePoseBuffer", self._handle, size)

    def pose_buffer(self, max_count):
        """Up to max_count BufferedPose records, newest first."""
        poses = (_capi.PoseData * max(max_count, 1))()
        count = ctypes.c_uint()
        call("hvTrackerTargetGetPoseBuffer", self._handle, max_count, poses, ctypes.byref(count))
        return [BufferedPose(poses[i].time, from_floats(poses[i].pose)) for i in range(count.value)]

    def pose_buffer_range(self, min_age, max_age, max_count):
        poses = (_capi.PoseData * max(max_count, 1))()
        count = ctypes.c_uint()
        call("hvTrackerTargetGetPoseBufferRange", self._handle, min_age, max_age, max_count, poses,
             ctypes.byref(count))
        return [BufferedPose(poses[i].time, from_floats(poses[i].pose)) for i in range(count.value)]

    def buffered_pose(self, min_age, max_age):
        """The first pose of that age range, or None."""
        return self._pose_or_none("hvTrackerTargetGetBufferedPose", min_age, max_age)

    def interpolated_pose(self, age):
        """The pose age seconds before the newest buffered one, or None when the ring does not
        reach back that far."""
        return self._pose_or_none("hvTrackerTargetGetInterpolatedPose", age)

    def predicted_pose(self, ahead):
        """The pose ahead seconds after the newest buffered one (at most 0.1 s), or None with fewer
        than two buffered poses."""
        return self._pose_or_none("hvTrackerTargetGetPredictedPose", ahead)

    # Filters.

    @property
    def filter(self):
        return Filter(_int_of("hvTrackerTargetGetFilter", self._handle))

    @filter.setter
    def filter(self, kind):
        call("hvTrackerTargetSetFilter", self._handle, int(kind))

    @property
    def adaptive_filter_parameters(self):
        record = _capi.AdaptiveFilterRecord()
        call("hvTrackerTargetGetAdaptiveFilterParameters", self._handle, ctypes.byref(record))
        return AdaptiveFilterParameters(record.threshold, record.level, record.startRate, record.stopRate)

    @adaptive_filter_parameters.setter
    def adaptive_filter_parameters(self, parameters):
        record = _capi.AdaptiveFilterRecord(*AdaptiveFilterParameters(*parameters))
        call("hvTrackerTargetSetAdaptiveFilterParameters", self._handle, ctypes.byref(record))

    @property
    def one_euro_filter_parameters(self):
        record = _capi.OneEuroFilterRecord()
        call("hvTrackerTargetGetOneEuroFilterParameters", self._handle, ctypes.byref(record))
        return OneEuroFilterParameters(record.minCutoff, record.beta, record.derivativeCutoff)

    @one_euro_filter_parameters.setter
    def one_euro_filter_parameters(self, parameters):
        record = _capi.OneEuroFilterRecord(*OneEuroFilterParameters(*parameters))
        call("hvTrackerTargetSetOneEuroFilterParameters", self._handle, ctypes.byref(record))

    def _pose(self, name):
        matrix = empty_matrix()
        is_new = ctypes.c_int()
        call(name, self._handle, pointer(matrix), ctypes.byref(is_new))
        return matrix, bool(is_new.value)

    def _pose_or_none(self, name, *arguments):
        matrix = empty_matrix()
        if not call_or_none(name, _capi.ERROR_NOT_AVAILABLE, self._handle, *arguments, pointer(matrix)):
            return None
        return matrix

    def __eq__(self, other):
        return isinstance(other, TrackerTarget) and other._handle.value == self._handle.value

    def __hash__(self):
        return hash(self._handle.value)


__all__ = ["Role", "Filter", "PluginState", "MouseButton", "AdaptiveFilterParameters", "OneEuroFilterParameters", "BufferedPose",
           "TrackerSystem", "TrackerDevice", "TrackerTarget"]
