"""The arm from a MicroPython board: command lines over one of the board's UARTs, each one
acknowledged by the arm's "ok".

    from kelvary import Kelvary
    arm = Kelvary()            # UART 2 at 115200 baud; Kelvary(uart=1, tx=17, rx=16) otherwise
    arm.home()
    arm.move_to(200, 0, 150)

Positions are in mm, angles in degrees, speeds in mm/min (the F value). A reply holding one of
the arm's error words raises ArmError; no reply within the time-out raises it too.
"""
import time

from machine import UART

ERROR_WORDS = ("Locked", "limit triggered", "error", "OUT OF WORKSPACE", "fail", "Soft limit",
               "Error", "Undefined")


class ArmError(Exception):
    pass


def _num(value):
    return "%.2f" % float(value)


class Kelvary:
    def __init__(self, uart=2, baud=115200, tx=None, rx=None, timeout_ms=30000):
        if tx is None or rx is None:
            self.uart = UART(uart, baud)
        else:
            self.uart = UART(uart, baud, tx=tx, rx=rx)
        self.timeout_ms = timeout_ms

    def send(self, line, wait=True):
        """Sends one command line; with wait, returns the reply once it holds "ok"."""
        while self.uart.any():
            self.uart.read()
        self.uart.write(line + "\n")
        if not wait:
            return ""
        reply = ""
        start = time.ticks_ms()
        while time.ticks_diff(time.ticks_ms(), start) < self.timeout_ms:
            data = self.uart.read()
            if data:
                reply += data.decode("utf-8", "ignore")
                for word in ERROR_WORDS:
                    if word in reply:
                        raise ArmError(reply.strip())
                if "ok" in reply:
                    return reply
            else:
                time.sleep_ms(10)
        raise ArmError("no answer to " + line)

    def home(self):
        """Homes every joint (homing may take up to 20 s)."""
        self.send("$h")

    def _axes(self, prefix, values, speed):
        letters = "XYZABC"
        words = [prefix]
        for i, v in enumerate(values):
            words.append(letters[i] + _num(v))
        words.append("F" + _num(speed))
        self.send(" ".join(words))

    def move_joints(self, *angles, speed=2000):
        """Moves to joint angles in degrees, one per joint."""
        self._axes("M21 G90 G00", angles, speed)

    def move_joints_by(self, *angles, speed=2000):
        """Turns each joint by the given degrees."""
        self._axes("M21 G91 G00", angles, speed)

    def move_to(self, x, y, z, a=0, b=0, c=0, speed=2000, linear=False):
        """Moves the tool to a Cartesian pose."""
        self._axes("M20 G90 " + ("G01" if linear else "G00"), (x, y, z, a, b, c), speed)

    def move_by(self, x, y, z, a=0, b=0, c=0, speed=2000, linear=False):
        """Moves the tool by a Cartesian offset."""
        self._axes("M20 G91 " + ("G01" if linear else "G00"), (x, y, z, a, b, c), speed)

    def gripper(self, closed=True):
        """Closes (True) or opens (False) the gripper."""
        self.send("M3S1000" if closed else "M3S0")

    def suction(self, on=True):
        """Switches the suction cup's pump on or off."""
        self.send("M3S1000" if on else "M3S0")

    def slider_to(self, position, speed=2000):
        """Moves the slide rail to a position in mm."""
        self.send("G90 G00 D%s F%s" % (_num(position), _num(speed)))

    def slider_by(self, distance, speed=2000):
        """Moves the slide rail by a distance in mm."""
        self.send("G91 G01 D%s F%s" % (_num(distance), _num(speed)))

    def wait(self, seconds):
        """Lets the arm pause between two moves."""
        self.send("G4 P%s" % _num(seconds))
