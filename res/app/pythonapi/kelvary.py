"""Drives the arm from a script: one command line per call, each acknowledged by the device.

    from kelvary import *
    api = Kelvary()
    api.home_simultaneous()
    api.move_to(200, 0, 150)

The family (six-, four- or three-axis arm) and the device module come from rovana_family.py
beside this file. Positions are in mm, angles in degrees, speeds in mm/min (the F value).
"""
import importlib as _importlib

from rovana_family import AXES as _AXES, CALLBACK as _CALLBACK, LOG as _LOG

_device = _importlib.import_module(_CALLBACK)

RED = 1
GREEN = 2
BLUE = 3

_JOINT_LETTERS = "XYZABC"
_POSE_LETTERS = "XYZABC"


def _number(name, value):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError("%s must be a number, not %s" % (name, type(value).__name__))
    if value != value or value in (float("inf"), float("-inf")):
        raise ValueError("%s must be a finite number" % name)
    return float(value)


def _speed(value):
    speed = _number("speed", value)
    if speed <= 0:
        raise ValueError("speed must be above 0")
    return speed


def _fmt(value):
    return "%.2f" % value


class Kelvary:
    """The arm of the current family. Every move waits for the device's "ok"."""

    axes = _AXES

    def send(self, line):
        """Sends one raw command line, for commands this class does not wrap."""
        if not isinstance(line, str):
            raise TypeError("line must be a str, not %s" % type(line).__name__)
        if "\n" in line or "\r" in line:
            raise ValueError("send takes one line; call it once per line")
        return _device.sendMessage(line)

    # Homing and zero pose.
    def home_simultaneous(self):
        """Homes every joint at once."""
        self.send("$h")

    def home(self):
        """Homes the arm (the same line as home_simultaneous)."""
        self.send("$h")

    def zero(self, speed=2000):
        """Moves every joint to 0 degrees."""
        self.move_joints(*([0] * _AXES), speed=speed)

    # Moves.
    def _axes_line(self, mode, relative, linear, letters, values, speed, jump=False):
        if len(values) != _AXES:
            raise TypeError("this arm takes %d values, got %d" % (_AXES, len(values)))
        if linear and jump:
            raise ValueError("a move is either linear or a jump, not both")
        words = ["M21" if mode == "joint" else "M20", "G91" if relative else "G90",
                 "G05" if jump else "G01" if linear else "G00"]
        for letter, (index, value) in zip(letters, enumerate(values)):
            words.append(letter + _fmt(_number("value %d" % (index + 1), value)))
        words.append("F" + _fmt(_speed(speed)))
        self.send(" ".join(words))

    # linear=True moves in a straight line (G01), jump=True lifts, travels and lowers (G05),
    # as the teaching player sends MOVL and JUMP points.
    def move_joints(self, *angles, speed=2000, linear=False, jump=False):
        """Moves to joint angles in degrees, one per joint."""
        self._axes_line("joint", False, linear, _JOINT_LETTERS, angles, speed, jump)

    def move_joints_by(self, *angles, speed=2000, linear=False, jump=False):
        """Turns each joint by the given degrees."""
        self._axes_line("joint", True, linear, _JOINT_LETTERS, angles, speed, jump)

    def move_to(self, *pose, speed=2000, linear=False, jump=False):
        """Moves the tool to a Cartesian pose: X, Y, Z in mm, then the rotations the arm has."""
        self._axes_line("cartesian", False, linear, _POSE_LETTERS, self._pose(pose), speed, jump)

    def move_by(self, *offset, speed=2000, linear=False, jump=False):
        """Moves the tool by a Cartesian offset."""
        self._axes_line("cartesian", True, linear, _POSE_LETTERS, self._pose(offset), speed, jump)

    def _pose(self, values):
        # X, Y, Z are required; missing rotations are 0.
        if len(values) < 3 or len(values) > _AXES:
            raise TypeError("a pose takes 3 to %d values, got %d" % (_AXES, len(values)))
        return tuple(values) + (0,) * (_AXES - len(values))

    # End tools.
    def gripper(self, closed=True):
        """Closes (True) or opens (False) the servo gripper."""
        self.send("M3S1000" if closed else "M3S0")

    def gripper_power(self, level):
        """Sets the end tool's power from 0 to 10."""
        level = _number("level", level)
        if not 0 <= level <= 10:
            raise ValueError("level must lie between 0 and 10")
        self.send("M3S%d" % int(round(level * 100)))

    def suction(self, on=True):
        """Switches the suction cup's pump on or off."""
        self.send("M3S1000" if on else "M3S0")

    def blow(self):
        """Blows the suction cup free."""
        self.send("M3S500")

    # Extra axis.
    def slider_to(self, position, speed=2000):
        """Moves the slide rail to a position in mm."""
        self.send("G90 G00 D%s F%s" % (_fmt(_number("position", position)), _fmt(_speed(speed))))

    def slider_by(self, distance, speed=2000):
        """Moves the slide rail by a distance in mm."""
        self.send("G91 G01 D%s F%s" % (_fmt(_number("distance", distance)), _fmt(_speed(speed))))

    def conveyor(self, distance, speed=2000, relative=True):
        """Runs the conveyor belt by a distance (or to a position with relative=False)."""
        self.send("%s G01 D%s F%s" % ("G91" if relative else "G90",
                                      _fmt(_number("distance", distance)), _fmt(_speed(speed))))

    # Timing.
    def wait(self, seconds):
        """Lets the device pause between two moves; a pause of 0 sends nothing (every point
        of a taught program carries a pause, most of them 0)."""
        seconds = _number("seconds", seconds)
        if seconds < 0:
            raise ValueError("seconds must not be negative")
        if seconds > 0:
            self.send("G4 P%g" % seconds)

    # Virtual I/O registers.
    def set_digital_output(self, index, value):
        _device.setIOADOValue(int(index), 1 if value else 0)

    def get_digital_input(self, index):
        return _device.getIOADIValue(int(index))

    def set_analog_output(self, index, value):
        _device.setIOAFOValue(int(index), _number("value", value))

    def get_analog_input(self, index):
        return _device.getIOAFIValue(int(index))

    # Colour sensor.
    def color_is(self, color):
        """True when the colour sensor sees RED, GREEN or BLUE."""
        return _device.getColorSensor(int(color)) == 1

    # Output pane.
    def log(self, *values):
        """Shows the values, joined by spaces, on the page."""
        getattr(_device, _LOG)(" ".join(str(v) for v in values))
