"""The kelvary API module of one family folder against a stand-in device module.

    python3 test_kelvary_api.py <api folder>

The stand-in records every call; the tests check the command lines the module builds, one
sendMessage per line, and that wrong arguments fail before anything is sent.
"""
import importlib
import os
import sys
import types
import unittest

FOLDER = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None


class FakeDevice(types.ModuleType):
    def __init__(self, name):
        super().__init__(name)
        self.calls = []
        self.inputs = {}
        self.color = 0

    def _record(self, name, *args):
        self.calls.append((name,) + args)

    def sendMessage(self, line):
        self._record("sendMessage", line)
        return 0

    def receiveMessage(self, text):
        self._record("receiveMessage", text)
        return 0

    def Log(self, text):
        self._record("Log", text)
        return 0

    def getColorSensor(self, code):
        self._record("getColorSensor", code)
        return 1 if code == self.color else 0

    def setIOADOValue(self, index, value=0):
        self._record("setIOADOValue", index, value)
        return 0

    def getIOADIValue(self, index):
        self._record("getIOADIValue", index)
        return self.inputs.get(index, 0)

    def setIOAFOValue(self, index, value=0.0):
        self._record("setIOAFOValue", index, value)
        return 0

    def getIOAFIValue(self, index):
        self._record("getIOAFIValue", index)
        return float(self.inputs.get(index, 0.0))


def load_family():
    sys.path.insert(0, FOLDER)
    for name in ("kelvary", "rovana_family"):
        sys.modules.pop(name, None)
    family = importlib.import_module("rovana_family")
    device = FakeDevice(family.CALLBACK)
    sys.modules[family.CALLBACK] = device
    kelvary = importlib.import_module("kelvary")
    sys.path.pop(0)
    return family, device, kelvary


class KelvaryApiTest(unittest.TestCase):
    def setUp(self):
        self.family, self.device, self.kelvary = load_family()
        self.api = self.kelvary.Kelvary()
        self.axes = self.family.AXES

    def sent(self):
        return [c[1] for c in self.device.calls if c[0] == "sendMessage"]

    def test_folder_matches_its_family(self):
        name = os.path.basename(FOLDER)
        expected_axes = 4 if name.endswith("-Q6") else 3 if name.endswith("-3axis") else 6
        expected_module = "BlocklyCallBack" if name.startswith("blockly") else "PythonCallBack"
        self.assertEqual(self.axes, expected_axes)
        self.assertEqual(self.family.CALLBACK, expected_module)

    def test_star_import_offers_the_class(self):
        namespace = {}
        exec("from kelvary import *\napi = Kelvary()", namespace)
        self.assertIsInstance(namespace["api"], self.kelvary.Kelvary)
        self.assertEqual(namespace["RED"], 1)

    def test_homing_and_moves_send_one_line_each(self):
        letters = "XYZABC"[: self.axes]
        joints = [10, -20.5, 30, 1, 2, 3][: self.axes]
        self.api.home_simultaneous()
        self.api.move_joints(*joints, speed=1500)
        self.api.move_to(200, 0, 150, speed=1000, linear=True)
        self.api.move_by(0, 0, -10)
        self.api.zero()
        joint_words = " ".join("%s%.2f" % (l, v) for l, v in zip(letters, joints))
        pose_words = " ".join("%s%.2f" % (l, v) for l, v in zip(letters, [200, 0, 150, 0, 0, 0]))
        offset_words = " ".join("%s%.2f" % (l, v) for l, v in zip(letters, [0, 0, -10, 0, 0, 0]))
        zero_words = " ".join("%s0.00" % l for l in letters)
        self.assertEqual(self.sent(), [
            "$h",
            "M21 G90 G00 %s F1500.00" % joint_words,
            "M20 G90 G01 %s F1000.00" % pose_words,
            "M20 G91 G00 %s F2000.00" % offset_words,
            "M21 G90 G00 %s F2000.00" % zero_words,
        ])

    def test_jump_and_linear_moves_as_the_teaching_player_sends_them(self):
        letters = "XYZABC"[: self.axes]
        words = " ".join("%s1.00" % l for l in letters)
        self.api.move_joints(*([1] * self.axes), jump=True)
        self.api.move_joints_by(*([1] * self.axes), speed=500, linear=True)
        self.api.move_to(*([1] * self.axes), jump=True)
        self.api.move_by(1, 1, 1, speed=700, jump=True)
        by_words = " ".join("%s%.2f" % (l, v) for l, v in zip(letters, [1, 1, 1, 0, 0, 0]))
        self.assertEqual(self.sent(), [
            "M21 G90 G05 %s F2000.00" % words,
            "M21 G91 G01 %s F500.00" % words,
            "M20 G90 G05 %s F2000.00" % words,
            "M20 G91 G05 %s F700.00" % by_words,
        ])
        with self.assertRaises(ValueError):
            self.api.move_to(1, 2, 3, linear=True, jump=True)
        self.assertEqual(len(self.sent()), 4)

    def test_a_pause_of_zero_sends_nothing(self):
        self.api.wait(0)
        self.api.wait(0.0)
        self.api.wait(2)
        self.assertEqual(self.sent(), ["G4 P2"])

    def test_tools_extra_axis_and_wait(self):
        self.api.gripper(True)
        self.api.gripper(False)
        self.api.suction(True)
        self.api.blow()
        self.api.gripper_power(4.5)
        self.api.slider_to(100)
        self.api.slider_by(-5, speed=500)
        self.api.conveyor(50, relative=False)
        self.api.wait(1.5)
        self.assertEqual(self.sent(), [
            "M3S1000", "M3S0", "M3S1000", "M3S500", "M3S450",
            "G90 G00 D100.00 F2000.00", "G91 G01 D-5.00 F500.00",
            "G90 G01 D50.00 F2000.00", "G4 P1.5",
        ])

    def test_wrong_arguments_fail_before_anything_is_sent(self):
        cases = [
            (TypeError, lambda: self.api.move_joints(*([0] * (self.axes - 1)))),
            (TypeError, lambda: self.api.move_joints(*(["10"] * self.axes))),
            (TypeError, lambda: self.api.move_to(1, 2)),
            (TypeError, lambda: self.api.move_to(*([0] * (self.axes + 1)))),
            (ValueError, lambda: self.api.move_to(1, 2, float("nan"))),
            (ValueError, lambda: self.api.move_to(1, 2, 3, speed=0)),
            (TypeError, lambda: self.api.move_to(1, 2, True)),
            (ValueError, lambda: self.api.wait(-1)),
            (ValueError, lambda: self.api.gripper_power(11)),
            (TypeError, lambda: self.api.send(b"G0")),
            (ValueError, lambda: self.api.send("G0 X1\nG0 X2")),
        ]
        for error, call in cases:
            with self.assertRaises(error):
                call()
        self.assertEqual(self.sent(), [])

    def test_io_colour_and_log_reach_the_device_module(self):
        self.device.inputs = {2: 1, 3: 2.5}
        self.device.color = 3
        self.api.set_digital_output(1, True)
        self.assertEqual(self.api.get_digital_input(2), 1)
        self.api.set_analog_output(0, 1.25)
        self.assertEqual(self.api.get_analog_input(3), 2.5)
        self.assertTrue(self.api.color_is(self.kelvary.BLUE))
        self.assertFalse(self.api.color_is(self.kelvary.RED))
        self.api.log("x =", 3)
        log = self.family.LOG
        self.assertEqual(self.device.calls, [
            ("setIOADOValue", 1, 1), ("getIOADIValue", 2), ("setIOAFOValue", 0, 1.25),
            ("getIOAFIValue", 3), ("getColorSensor", 3), ("getColorSensor", 1), (log, "x = 3"),
        ])


if __name__ == "__main__":
    if not FOLDER:
        sys.exit("usage: test_kelvary_api.py <api folder>")
    unittest.main()
