"""The C library HVC through ctypes: its loading, the prototypes of its functions, and the check
that turns an error code into a HolvekError with the library's last-error text."""

import ctypes
import os

from . import _location

HV_OK = 0
ERROR_NAMES = {
    -1: "HV_ERROR_INVALID_HANDLE",
    -2: "HV_ERROR_NULL_POINTER",
    -3: "HV_ERROR_INVALID_ARGUMENT",
    -4: "HV_ERROR_NOT_FOUND",
    -5: "HV_ERROR_NOT_AVAILABLE",
    -6: "HV_ERROR_OUT_OF_MEMORY",
    -7: "HV_ERROR_INTERNAL",
}
ERROR_NOT_FOUND = -4
ERROR_NOT_AVAILABLE = -5


class HolvekError(Exception):
    """A call of the kit failed: code is the C library's HV_ERROR_... value, name its name, and the
    message the library's text (the function, what was wrong and why)."""

    def __init__(self, code, text):
        super().__init__(text)
        self.code = code
        self.name = ERROR_NAMES.get(code, "unknown error")


def _library_path():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, _location.LIBRARY_FOLDER, _location.LIBRARY_NAME))


def _load():
    path = _library_path()
    if not os.path.exists(path):
        raise ImportError("holvek: the C library %s is not where the kit installed it (%s)"
                          % (_location.LIBRARY_NAME, path))
    if os.name == "nt":
        # The kit's other DLLs sit beside HVC.dll.
        os.add_dll_directory(os.path.dirname(path))
    return ctypes.CDLL(path)


lib = _load()

c_int = ctypes.c_int
c_uint = ctypes.c_uint
c_float = ctypes.c_float
c_double = ctypes.c_double
c_char_p = ctypes.c_char_p
c_void_p = ctypes.c_void_p
p_int = ctypes.POINTER(c_int)
p_uint = ctypes.POINTER(c_uint)
p_float = ctypes.POINTER(c_float)
p_handle = ctypes.POINTER(c_void_p)
p_text = ctypes.POINTER(c_char_p)


class PoseData(ctypes.Structure):
    _fields_ = [("time", c_double), ("pose", c_float * 16)]


class DisplayInfoRecord(ctypes.Structure):
    _fields_ = [
        ("displayId", c_int),
        ("isStereoDisplay", c_int),
        ("manufacturerCode", ctypes.c_char * 4),
        ("modelNumber", ctypes.c_char * 5),
        ("serialNumber", c_uint),
        ("productName", ctypes.c_char * 14),
        ("monitorDeviceId", ctypes.c_char * 128),
        ("adapterDeviceName", ctypes.c_char * 32),
        ("x", c_int), ("y", c_int), ("width", c_int), ("height", c_int),
        ("refreshRate", c_int),
        ("physicalWidth", c_float),
        ("physicalHeight", c_float),
        ("offset", c_float * 3),
        ("angle", c_float * 2),
    ]


class FrustumBoundsRecord(ctypes.Structure):
    _fields_ = [(name, c_float) for name in ("left", "right", "top", "bottom", "nearClip", "farClip")]


class AdaptiveFilterRecord(ctypes.Structure):
    _fields_ = [(name, c_float) for name in ("threshold", "level", "startRate", "stopRate")]


class OneEuroFilterRecord(ctypes.Structure):
    _fields_ = [(name, c_float) for name in ("minCutoff", "beta", "derivativeCutoff")]


p_pose_data = ctypes.POINTER(PoseData)

PROTOTYPES = {
    "hvLogOpen": [c_char_p, c_int, c_int],
    "hvLogClose": [],
    "hvLogIsOpen": [p_int],
    "hvLogWrite": [c_int, c_char_p],
    "hvSettingsSetFile": [c_char_p],
    "hvSettingsGetFile": [p_text],
    "hvSettingsCheck": [p_int, p_text, p_text],
    "hvTrackerSystemCreate": [p_handle],
    "hvTrackerSystemDestroy": [c_void_p],
    "hvTrackerSystemCaptureTargets": [c_void_p],
    "hvTrackerSystemStartCaptureThread": [c_void_p, c_double],
    "hvTrackerSystemStopCaptureThread": [c_void_p],
    "hvTrackerSystemIsCaptureThreadRunning": [c_void_p, p_int],
    "hvTrackerSystemGetDeviceCount": [c_void_p, p_uint],
    "hvTrackerSystemGetDevice": [c_void_p, c_uint, p_handle],
    "hvTrackerSystemFindDevice": [c_void_p, c_char_p, p_handle],
    "hvTrackerSystemGetDefaultTarget": [c_void_p, c_int, p_handle],
    "hvTrackerDeviceGetName": [c_void_p, p_text],
    "hvTrackerDeviceGetPluginName": [c_void_p, p_text],
    "hvTrackerDeviceSetEnabled": [c_void_p, c_int],
    "hvTrackerDeviceIsEnabled": [c_void_p, p_int],
    "hvTrackerDeviceGetPluginState": [c_void_p, p_int, p_text, p_text],
    "hvTrackerDeviceLoadPlugin": [c_void_p],
    "hvTrackerDeviceGetBaseTransform": [c_void_p, p_float],
    "hvTrackerDeviceGetTargetCount": [c_void_p, p_uint],
    "hvTrackerDeviceGetTarget": [c_void_p, c_uint, p_handle],
    "hvTrackerDeviceFindTarget": [c_void_p, c_char_p, p_handle],
    "hvTrackerTargetGetName": [c_void_p, p_text],
    "hvTrackerTargetGetId": [c_void_p, p_int],
    "hvTrackerTargetGetRole": [c_void_p, p_int],
    "hvTrackerTargetGetDevice": [c_void_p, p_handle],
    "hvTrackerTargetGetPose": [c_void_p, p_float, p_int],
    "hvTrackerTargetGetLocalPose": [c_void_p, p_float, p_int],
    "hvTrackerTargetIsVisible": [c_void_p, p_int],
    "hvTrackerTargetGetButtonCount": [c_void_p, p_uint],
    "hvTrackerTargetIsButtonPressed": [c_void_p, c_uint, p_int],
    "hvTrackerTargetSetPoseBufferingEnabled": [c_void_p, c_int],
    "hvTrackerTargetIsPoseBufferingEnabled": [c_void_p, p_int],
    "hvTrackerTargetResizePoseBuffer": [c_void_p, c_uint],
    "hvTrackerTargetGetPoseBuffer": [c_void_p, c_uint, p_pose_data, p_uint],
    "hvTrackerTargetGetPoseBufferRange": [c_void_p, c_double, c_double, c_uint, p_pose_data, p_uint],
    "hvTrackerTargetGetBufferedPose": [c_void_p, c_double, c_double, p_float],
    "hvTrackerTargetGetInterpolatedPose": [c_void_p, c_double, p_float],
    "hvTrackerTargetGetPredictedPose": [c_void_p, c_double, p_float],
    "hvTrackerTargetSetFilter": [c_void_p, c_int],
    "hvTrackerTargetGetFilter": [c_void_p, p_int],
    "hvTrackerTargetSetAdaptiveFilterParameters": [c_void_p, ctypes.POINTER(AdaptiveFilterRecord)],
    "hvTrackerTargetGetAdaptiveFilterParameters": [c_void_p, ctypes.POINTER(AdaptiveFilterRecord)],
    "hvTrackerTargetSetOneEuroFilterParameters": [c_void_p, ctypes.POINTER(OneEuroFilterRecord)],
    "hvTrackerTargetGetOneEuroFilterParameters": [c_void_p, ctypes.POINTER(OneEuroFilterRecord)],
    "hvStylusMouseSetEnabled": [c_void_p, c_int],
    "hvStylusMouseIsEnabled": [c_void_p, p_int],
    "hvStylusMouseSetTarget": [c_void_p, c_void_p],
    "hvStylusMouseSetButtonMapping": [c_void_p, c_int, c_int],
    "hvDisplaysCreate": [p_handle],
    "hvDisplaysDestroy": [c_void_p],
    "hvDisplaysGetCount": [c_void_p, p_int],
    "hvDisplaysGetInfo": [c_void_p, c_int, ctypes.POINTER(DisplayInfoRecord)],
    "hvDisplaysIsStereoHardwarePresent": [c_void_p, p_int],
    "hvStereoWindowCreate": [c_int, c_int, c_uint, c_uint, p_handle],
    "hvStereoWindowDestroy": [c_void_p],
    "hvStereoWindowMove": [c_void_p, c_int, c_int],
    "hvStereoWindowResize": [c_void_p, c_uint, c_uint],
    "hvStereoWindowGetRect": [c_void_p, p_int, p_int, p_uint, p_uint],
    "hvStereoWindowGetCurrentDisplay": [c_void_p, p_int],
    "hvStereoViewportCreate": [c_void_p, c_int, c_int, c_uint, c_uint, c_int, p_handle],
    "hvStereoViewportDestroy": [c_void_p],
    "hvStereoViewportMove": [c_void_p, c_int, c_int],
    "hvStereoViewportResize": [c_void_p, c_uint, c_uint],
    "hvStereoViewportGetRect": [c_void_p, p_int, p_int, p_uint, p_uint],
    "hvStereoViewportGetFrustum": [c_void_p, p_handle],
    "hvStereoFrustumSetHeadPose": [c_void_p, p_float, c_int],
    "hvStereoFrustumGetHeadPose": [c_void_p, c_int, p_float],
    "hvStereoFrustumSetHeadTrackingEnabled": [c_void_p, c_int],
    "hvStereoFrustumIsHeadTrackingEnabled": [c_void_p, p_int],
    "hvStereoFrustumGetViewMatrix": [c_void_p, c_int, p_float],
    "hvStereoFrustumGetProjectionMatrix": [c_void_p, c_int, p_float],
    "hvStereoFrustumGetTrackerToWorld": [c_void_p, p_float],
    "hvStereoFrustumGetEyePosition": [c_void_p, c_int, p_float],
    "hvStereoFrustumGetBounds": [c_void_p, c_int, ctypes.POINTER(FrustumBoundsRecord)],
    "hvStereoFrustumSetClipPlanes": [c_void_p, c_float, c_float, c_int],
    "hvStereoFrustumGetClipPlanes": [c_void_p, c_int, p_float, p_float],
    "hvStereoFrustumSetEyeSeparation": [c_void_p, c_float, c_float, c_int],
    "hvStereoFrustumGetEyeSeparation": [c_void_p, c_int, p_float, p_float],
    "hvStereoFrustumSetWorldScale": [c_void_p, c_float],
    "hvStereoFrustumGetWorldScale": [c_void_p, p_float],
    "hvLeftRightDetectInitialize": [c_void_p, c_int, c_void_p],
    "hvLeftRightDetectUpdate": [],
    "hvLeftRightDetectSync": [c_void_p, c_void_p],
    "hvLeftRightDetectShutdown": [],
}

for _name, _arguments in PROTOTYPES.items():
    _function = getattr(lib, _name)
    _function.argtypes = _arguments
    _function.restype = c_int

lib.hvGetLastError.argtypes = []
lib.hvGetLastError.restype = c_int
lib.hvGetLastErrorText.argtypes = []
lib.hvGetLastErrorText.restype = c_char_p


def call(name, *arguments):
    """Calls the C function; a code other than HV_OK raises HolvekError with the library's text."""
    code = getattr(lib, name)(*arguments)
    if code != HV_OK:
        raise HolvekError(code, lib.hvGetLastErrorText().decode("utf-8", "replace"))
    return code


class OwnedHandle:
    """A handle the Python object owns: close() (or the end of a with block, or the object's end)
    destroys it with the C function the class names in _DESTROY. The subclass sets self._handle."""

    _DESTROY = None

    def close(self):
        if self._handle is not None:
            call(self._DESTROY, self._handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __del__(self):
        try:
            self.close()
        except Exception:
            pass


def call_or_none(name, absent, *arguments):
    """As call, but the code absent (not found, not available) answers False instead of raising."""
    code = getattr(lib, name)(*arguments)
    if code == absent:
        return False
    if code != HV_OK:
        raise HolvekError(code, lib.hvGetLastErrorText().decode("utf-8", "replace"))
    return True


def text(value):
    return value.decode("utf-8", "replace") if value is not None else ""
