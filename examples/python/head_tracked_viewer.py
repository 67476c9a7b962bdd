#!/usr/bin/python3
"""A small head-tracked stereo viewer: a wire box behind the display and a cube in front of it,
drawn for the left and the right eye side by side (parallel free viewing) with the kit's matrices,
following the tracked head. Needs Debian's python3-opengl and libglut3.12 (PyOpenGL and freeglut).

    head_tracked_viewer.py [--frames N] [--screenshot FILE.ppm]

--frames N stops after N frames (default: until the window is closed or Escape is pressed);
--screenshot writes the last frame as a PPM picture.
"""

import argparse
import math
import sys

import numpy
from OpenGL import GL, GLUT

import holvek

WIDTH, HEIGHT = 1280, 360  # the window: two eyes of 640 x 360 (a 16:9 display each)


def placement(display):
    """Display space (metres, centre of the picture, z towards the viewer) to tracker space:
    [Ry(angle y) Rx(angle x) | offset], as the settings place the display."""
    ax, ay = (math.radians(a) for a in display.angle) if display else (math.radians(-60.0), 0.0)
    rx = numpy.array([[1, 0, 0], [0, math.cos(ax), -math.sin(ax)], [0, math.sin(ax), math.cos(ax)]])
    ry = numpy.array([[math.cos(ay), 0, math.sin(ay)], [0, 1, 0], [-math.sin(ay), 0, math.cos(ay)]])
    matrix = numpy.eye(4, dtype=numpy.float32)
    matrix[:3, :3] = ry @ rx
    matrix[:3, 3] = display.offset if display else (0.0, -0.345, -0.222)
    return matrix


def box_lines(half_width, half_height, depth):
    """The edges of the box behind the display (its opening the display) and of a cube in front."""
    w, h = half_width, half_height
    corners = [(-w, -h), (w, -h), (w, h), (-w, h)]
    lines = []
    for index, (x, y) in enumerate(corners):
        nx, ny = corners[(index + 1) % 4]
        lines += [((x, y, 0.0), (nx, ny, 0.0)), ((x, y, -depth), (nx, ny, -depth)), ((x, y, 0.0), (x, y, -depth))]
    c = 0.03
    cube = [(x, y, z) for x in (-c, c) for y in (-c, c) for z in (0.04, 0.04 + 2 * c)]
    for a in cube:
        for b in cube:
            if a < b and sum(p != q for p, q in zip(a, b)) == 1:
                lines.append((a, b))
    return lines


class Viewer:
    def __init__(self, frames, screenshot):
        self.frames, self.screenshot, self.frame, self.done = frames, screenshot, 0, False
        displays = holvek.displays()
        self.display = displays[0] if displays else None
        rect = (self.display.x, self.display.y, self.display.width, self.display.height) if self.display else (
            0, 0, 1600, 1200)
        self.tracking = holvek.TrackerSystem()
        self.window = holvek.StereoWindow(*rect)
        self.frustum = self.window.add_viewport(follow_window_size=True).frustum
        self.frustum.set_clip_planes(0.01, 10.0)
        self.head = self.tracking.default_target(holvek.Role.HEAD)
        self.model = placement(self.display)
        size = (self.display.physical_width, self.display.physical_height) if self.display else (0.525, 0.297)
        self.lines = box_lines(size[0] / 2, size[1] / 2, 0.25)

    def draw(self):
        if self.done:
            return
        self.tracking.capture()
        if self.head is not None:
            pose, _ = self.head.pose()
            self.frustum.set_head_pose(pose)
        GL.glClearColor(0.05, 0.05, 0.1, 1.0)
        GL.glClear(GL.GL_COLOR_BUFFER_BIT | GL.GL_DEPTH_BUFFER_BIT)
        world = self.frustum.tracker_to_world() @ self.model
        for index, eye in enumerate((holvek.Eye.LEFT, holvek.Eye.RIGHT)):
            GL.glViewport(index * WIDTH // 2, 0, WIDTH // 2, HEIGHT)
            # The kit's matrices are row-major for column vectors; GL reads column-major: transpose.
            GL.glMatrixMode(GL.GL_PROJECTION)
            GL.glLoadMatrixf(numpy.ascontiguousarray(self.frustum.projection_matrix(eye).T))
            GL.glMatrixMode(GL.GL_MODELVIEW)
            GL.glLoadMatrixf(numpy.ascontiguousarray((self.frustum.view_matrix(eye) @ world).T))
            GL.glColor3f(0.3, 1.0, 0.4)
            GL.glBegin(GL.GL_LINES)
            for a, b in self.lines:
                GL.glVertex3f(*a)
                GL.glVertex3f(*b)
            GL.glEnd()
        self.frame += 1
        if self.frames and self.frame >= self.frames:
            if self.screenshot:
                self.write_screenshot()
            self.done = True
            GLUT.glutLeaveMainLoop()
            return
        GLUT.glutSwapBuffers()

    def write_screenshot(self):
        GL.glReadBuffer(GL.GL_BACK)
        pixels = GL.glReadPixels(0, 0, WIDTH, HEIGHT, GL.GL_RGB, GL.GL_UNSIGNED_BYTE)
        image = numpy.frombuffer(pixels, dtype=numpy.uint8).reshape(HEIGHT, WIDTH, 3)[::-1]
        with open(self.screenshot, "wb") as file:
            file.write(b"P6 %d %d 255\n" % (WIDTH, HEIGHT) + image.tobytes())

    def close(self):
        self.window.close()
        self.tracking.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--frames", type=int, default=0)
    parser.add_argument("--screenshot")
    arguments = parser.parse_args()
    holvek.open_log("head-tracked-viewer.log")
    GLUT.glutInit(sys.argv[:1])
    GLUT.glutInitDisplayMode(GLUT.GLUT_RGB | GLUT.GLUT_DOUBLE | GLUT.GLUT_DEPTH)
    GLUT.glutInitWindowSize(WIDTH, HEIGHT)
    GLUT.glutCreateWindow(b"Holvek head-tracked viewer")
    viewer = Viewer(arguments.frames, arguments.screenshot)
    GLUT.glutDisplayFunc(viewer.draw)
    GLUT.glutIdleFunc(GLUT.glutPostRedisplay)
    GLUT.glutKeyboardFunc(lambda key, x, y: GLUT.glutLeaveMainLoop() if key == b"\x1b" else None)
    # Closing the window or Escape returns here, so that the kit's objects are released in order.
    GLUT.glutSetOption(GLUT.GLUT_ACTION_ON_WINDOW_CLOSE, GLUT.GLUT_ACTION_GLUTMAINLOOP_RETURNS)
    GLUT.glutMainLoop()
    viewer.close()
    holvek.close_log()


if __name__ == "__main__":
    main()
