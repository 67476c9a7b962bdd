"""Tests of the Python package holvek, imported from a fresh install of the kit and run on the
simulated tracker and a DRM display tree: its session gives the values the kit's C++ classes give
(HVCApiSessionReference, the reference of the C interface's tests, run on the same machine), and
bad input raises.

Run by CTest (RunPythonTests.cmake) with Debian's python3 and these variables:
HOLVEK_TEST_PREFIX (the install), HOLVEK_TEST_REFERENCE (the reference program),
HOLVEK_TEST_SETTINGS (the demo's Settings.xml), HOLVEK_TEST_SCRIPT (the simulated tracker's script)."""

import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy

import holvek

FRAMES = 6
_folder = None


def setUpModule():
    """A machine of the tests' own: user profiles, a DRM connector and the tracker's script."""
    global _folder
    _folder = tempfile.mkdtemp(prefix="holvek-python-")
    os.makedirs(os.path.join(_folder, "user", "Holvek"))
    shutil.copy(os.environ["HOLVEK_TEST_SETTINGS"], os.path.join(_folder, "user", "Holvek", "Settings.xml"))
    connector = os.path.join(_folder, "drm", "card0-DP-1")
    os.makedirs(connector)
    for name, text in (("status", "connected\n"), ("enabled", "enabled\n"), ("modes", "1920x1080\n")):
        with open(os.path.join(connector, name), "w") as file:
            file.write(text)
    os.environ.update({
        "UserProfile": os.path.join(_folder, "user"),
        "AllUsersProfile": os.path.join(_folder, "all-users"),
        "HOLVEK_DRM_ROOT": os.path.join(_folder, "drm"),
        "HOLVEK_SIMULATED_TRACKER_SCRIPT": os.environ["HOLVEK_TEST_SCRIPT"],
    })
    for name in ("DISPLAY", "HOLVEK_SYSTEM_CLIENT_HARDWARE"):
        os.environ.pop(name, None)
    holvek.open_log(os.path.join(_folder, "python.log"))


def tearDownModule():
    holvek.close_log()
    shutil.rmtree(_folder, ignore_errors=True)


def floats(label, values):
    return label + "".join(" %.9g" % float(value) for value in numpy.ravel(values))


def session():
    """The session of the C interface's session program, through the package, in its records."""
    records = []
    kind, _, _ = holvek.check_settings()
    records.append("settings %d" % kind)
    displays = holvek.displays()
    records.append("displays %d" % len(displays))
    for index, d in enumerate(displays):
        records.append("display %d id %d rect %d %d %d %d stereo %d edid %s%s" % (
            index, d.display_id, d.x, d.y, d.width, d.height, d.is_stereo_display, d.manufacturer_code,
            d.model_number))
        records.append(floats("placement", [d.physical_width, d.physical_height, *d.offset, *d.angle]))

    with holvek.TrackerSystem() as tracking:
        records.append("devices %d" % len(tracking.devices))
        for index, device in enumerate(tracking.devices):
            records.append("device %d %s plugin %s targets %d" % (index, device.name, device.plugin_name,
                                                                  len(device.targets)))
            records.append(floats("device-base", device.base_transform))
        head = tracking.default_target(holvek.Role.HEAD)
        stylus = tracking.default_target(holvek.Role.PRIMARY)
        assert tracking.default_target(holvek.Role.SECONDARY) is None
        for label, target in (("head", head), ("stylus", stylus)):
            records.append("%s %s id %d role %d device %s" % (label, target.name, target.id, target.role,
                                                              target.device.name))
        state, reason, file = head.device.plugin_state
        records.append('plugin-state %d reason "%s" file %s' % (state, reason, os.path.basename(file)))
        head.pose_buffering = True
        head.resize_pose_buffer(16)

        first = displays[0]
        with holvek.StereoWindow(first.x, first.y, first.width, first.height) as window:
            viewport = window.add_viewport(0, 0, 1, 1, follow_window_size=True)
            frustum = viewport.frustum
            frustum.set_clip_planes(0.05, 50.0)
            frustum.set_eye_separation(0.065, 1.0)
            frustum.world_scale = 2.0
            records.append("viewport %d %d %d %d display %d" % (*viewport.rect, window.current_display))
            for frame in range(FRAMES):
                tracking.capture()
                records.append("frame %d" % frame)
                pose, is_new = head.pose()
                records.append("head-new %d" % is_new)
                records.append(floats("head-pose", pose))
                frustum.set_head_pose(pose)
                records.append(floats("head-local-pose", head.local_pose()[0]))
                records.append("head-visible %d" % head.visible)
                pose, is_new = stylus.pose()
                records.append("stylus-new %d" % is_new)
                records.append(floats("stylus-pose", pose))
                buttons = stylus.buttons
                records.append("stylus-buttons %d" % len(buttons) + "".join(" %d" % held for held in buttons))
                for eye in (holvek.Eye.LEFT, holvek.Eye.RIGHT, holvek.Eye.CENTER):
                    name = eye.name.lower()
                    records.append(floats("view-" + name, frustum.view_matrix(eye)))
                    records.append(floats("projection-" + name, frustum.projection_matrix(eye)))
                    records.append(floats("eye-" + name, frustum.eye_position(eye)))
                    records.append(floats("bounds-" + name, frustum.bounds(eye)))
                records.append(floats("tracker-to-world", frustum.tracker_to_world()))

            ring = head.pose_buffer(10)
            records.append("ring %d" % len(ring))
            for entry in ring:
                records.append("ring-time %.17g" % entry.time)
                records.append(floats("ring-pose", entry.pose))
            records.append("range %d" % len(head.pose_buffer_range(0.015, 0.035, 10)) +
                           "".join(" %.17g" % entry.time for entry in head.pose_buffer_range(0.015, 0.035, 10)))
            records.append(floats("buffered-pose", head.buffered_pose(0.02, 0.02)))
            records.append(floats("interpolated-pose", head.interpolated_pose(0.015)))
            records.append(floats("predicted-pose", head.predicted_pose(0.02)))
    return records


def same_record(expected, actual):
    """Words the same and numbers the same value. Exactly: the package reads the C library's copies
    of the kit's own results, computed by one build on the same inputs."""
    a, b = expected.split(), actual.split()
    if len(a) != len(b):
        return False
    for x, y in zip(a, b):
        try:
            u, v = float(x), float(y)
        except ValueError:
            if x != y:
                return False
            continue
        if not (u == v or (math.isnan(u) and math.isnan(v))):
            return False
    return True


class PythonSession(unittest.TestCase):
    def test_imported_from_the_install(self):
        self.assertTrue(os.path.abspath(holvek.__file__).startswith(os.path.abspath(os.environ["HOLVEK_TEST_PREFIX"])),
                        holvek.__file__)

    def test_the_session_reads_what_the_kits_classes_give(self):
        reference = subprocess.run([os.environ["HOLVEK_TEST_REFERENCE"], os.path.join(_folder, "reference.log")],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120)
        self.assertEqual(reference.returncode, 0, reference.stdout)
        expected = reference.stdout.splitlines()
        actual = session()
        self.assertIn("frame 5", expected)
        self.assertIn("head Glasses id 0 role 0 device Simulated", expected)
        self.assertEqual(len(actual), len(expected), "\n".join(actual))
        for line, (want, got) in enumerate(zip(expected, actual), 1):
            self.assertTrue(same_record(want, got), "line %d\n  C++:    %s\n  Python: %s" % (line, want, got))

    def test_the_example_runs(self):
        example = os.path.join(os.environ["HOLVEK_TEST_PREFIX"], "share", "holvek", "examples", "python",
                               "head_tracking.py")
        run = subprocess.run([sys.executable, example, "2"], cwd=_folder, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout)
        self.assertIn("frame 1: head at", run.stdout)
        self.assertIn("right projection", run.stdout)


class Viewer(unittest.TestCase):
    """The example viewer on an X server of the test's own (Xvfb, Mesa's software renderer)."""

    def setUp(self):
        read, write = os.pipe()
        # Xvfb picks a free display number and writes it to the descriptor given.
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1920x1080x24",
                                        "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.display = ":" + number.readline().strip()
        self.assertNotEqual(self.display, ":", "Xvfb gave no display number")

    def tearDown(self):
        self.server.terminate()
        self.server.wait(timeout=30)

    def test_the_viewer_draws_each_eye_from_its_own_place(self):
        viewer = os.path.join(os.environ["HOLVEK_TEST_PREFIX"], "share", "holvek", "examples", "python",
                              "head_tracked_viewer.py")
        picture = os.path.join(_folder, "viewer.ppm")
        run = subprocess.run([sys.executable, viewer, "--frames", "3", "--screenshot", picture], cwd=_folder,
                             env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stdout)
        with open(picture, "rb") as file:
            data = file.read()
        header = data.index(b"255\n") + 4
        width, height = (int(value) for value in data[:header].split()[1:3])
        image = numpy.frombuffer(data[header:], dtype=numpy.uint8).reshape(height, width, 3)
        left, right = image[:, :width // 2], image[:, width // 2:]
        # Both eyes drew the box (its green lines), and from two places: the pictures differ.
        self.assertGreater(int((left[:, :, 1] > 128).sum()), 1000)
        self.assertGreater(int((right[:, :, 1] > 128).sum()), 1000)
        self.assertTrue((left != right).any())


class NamedSettingsFile(unittest.TestCase):
    def tearDown(self):
        holvek.set_settings_file(None)

    def test_a_named_file_is_read_and_a_missing_plugin_told(self):
        self.assertIsNone(holvek.settings_file())
        named = os.path.join(_folder, "named.xml")
        with open(named, "w") as file:
            file.write('<?xml version="1.0" ?>\n<Settings><Hardware><Tracker><Devices><Device name="Missing">'
                       '<Plugin platform="Win32" debug_name="" release_name="HVTP_NotThere"/></Device></Devices>'
                       '</Tracker></Hardware></Settings>\n')
        holvek.set_settings_file(named)
        self.assertEqual(holvek.settings_file(), named)
        self.assertEqual(holvek.check_settings(), (0, named, ""))
        with holvek.TrackerSystem() as tracking:
            device = tracking.find_device("Missing")
            self.assertEqual(device.plugin_state, (holvek.PluginState.NOT_REQUESTED, "", ""))
            with self.assertRaises(holvek.HolvekError) as raised:
                device.load_plugin()
            state, reason, file = device.plugin_state
            self.assertEqual(state, holvek.PluginState.FAILED)
            self.assertNotEqual(reason, "")
            self.assertIn(reason, str(raised.exception))
        holvek.set_settings_file(None)
        self.assertEqual(holvek.check_settings()[0], 0)


class BadInput(unittest.TestCase):
    def setUp(self):
        self.tracking = holvek.TrackerSystem()
        self.head = self.tracking.default_target(holvek.Role.HEAD)
        self.window = holvek.StereoWindow(0, 0, 800, 600)
        self.frustum = self.window.add_viewport().frustum

    def tearDown(self):
        self.window.close()
        self.tracking.close()

    def assertRaisesHolvek(self, code, function, *arguments):
        with self.assertRaises(holvek.HolvekError) as raised:
            function(*arguments)
        self.assertEqual(raised.exception.code, code, str(raised.exception))
        self.assertTrue(str(raised.exception).startswith("hv"), str(raised.exception))
        return raised.exception

    def test_a_matrix_of_another_shape_is_refused_before_the_library(self):
        for shape in ((3, 3), (4,), (2, 8)):
            with self.assertRaises(ValueError):
                self.frustum.set_head_pose(numpy.zeros(shape))

    def test_refused_values_raise_with_the_librarys_text(self):
        nan_pose = numpy.eye(4)
        nan_pose[0, 3] = float("nan")
        error = self.assertRaisesHolvek(-3, self.frustum.set_head_pose, nan_pose)
        self.assertIn("hvStereoFrustumSetHeadPose: the pose holds a NaN", str(error))
        self.assertEqual(error.name, "HV_ERROR_INVALID_ARGUMENT")
        self.assertRaisesHolvek(-3, self.frustum.view_matrix, 7)
        self.assertRaisesHolvek(-3, self.frustum.set_clip_planes, 2.0, 1.0)
        self.assertRaisesHolvek(-3, self.tracking.default_target, 9)
        self.assertRaisesHolvek(-3, self.head.resize_pose_buffer, 0)
        self.assertRaisesHolvek(-3, self.head.interpolated_pose, -1.0)
        self.assertRaisesHolvek(-3, self.tracking.start_capture_thread, 0)
        self.assertFalse(self.tracking.capture_thread_running)

    def test_a_refused_filter_parameter_changes_nothing(self):
        self.head.filter = holvek.Filter.ONE_EURO
        self.head.one_euro_filter_parameters = (2.0, 10.0, 1.5)
        self.assertRaisesHolvek(-3, setattr, self.head, "one_euro_filter_parameters", (2.0, -1.0, 1.5))
        self.assertEqual(self.head.one_euro_filter_parameters, holvek.OneEuroFilterParameters(2.0, 10.0, 1.5))
        error = self.assertRaisesHolvek(-5, getattr, self.head, "adaptive_filter_parameters")
        self.assertIn("1€ filter", str(error))

    def test_a_destroyed_object_raises_instead_of_crashing(self):
        self.tracking.close()
        error = self.assertRaisesHolvek(-1, self.head.pose)
        self.assertIn("hvTrackerTargetGetPose: target", str(error))
        self.window.close()
        self.assertRaisesHolvek(-1, self.frustum.view_matrix, holvek.Eye.LEFT)


if __name__ == "__main__":
    unittest.main()
