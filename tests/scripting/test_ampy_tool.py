"""The shipped board file tool (res/scratch/python392-32/Scripts/ampy.exe) against a simulated
MicroPython board that speaks the raw REPL on a pseudo-terminal.

    python3 test_ampy_tool.py <path of ampy.exe>
"""

import contextlib
import io
import os
import select
import subprocess
import sys
import threading
import time
import tty
import unittest

TOOL = None


class SimBoard:
    """A board on the master side of a pseudo-terminal. In the raw REPL it runs each piece of
    code with the host's Python, writing the output to the line as it is printed; open() works
    on an in-memory file store. gate() in the code blocks until the test releases it."""

    def __init__(self, answer_raw_repl=True):
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.path = os.ttyname(self.slave)
        self.answer_raw_repl = answer_raw_repl
        self.files = {}
        self.pieces = []  # every piece of code run, in order
        self.globals = {}  # like a board's, they last from one piece of code to the next
        self.released = threading.Event()
        self.stop = False
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def close(self):
        self.stop = True
        self.released.set()
        self.thread.join(5)
        os.close(self.master)
        os.close(self.slave)

    def write(self, data):
        if isinstance(data, str):
            data = data.encode()
        os.write(self.master, data)

    def serve(self):
        raw = False
        code = b""
        while not self.stop:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.master, 4096)
            except OSError:
                continue
            for b in data:
                c = bytes([b])
                if not raw:
                    if c == b"\x01" and self.answer_raw_repl:
                        raw = True
                        code = b""
                        self.write(b"raw REPL; CTRL-B to exit\r\n>")
                    continue
                if c == b"\x02":
                    raw = False
                elif c == b"\x03":
                    code = b""
                elif c == b"\x04":
                    self.run(code)
                    code = b""
                else:
                    code += c

    def run(self, code):
        self.pieces.append(code.decode())
        self.write(b"OK")
        board = self

        class Line(io.TextIOBase):
            def write(self, s):
                board.write(s.replace("\n", "\r\n"))
                return len(s)

        class File(io.BytesIO):
            def __init__(self, name):
                super().__init__()
                self.name = name

            def close(self):
                board.files[self.name] = self.getvalue()
                super().close()

        env = self.globals
        env.update(open=lambda name, mode="r": File(name), gate=lambda: self.released.wait(10))
        error = ""
        with contextlib.redirect_stdout(Line()):
            try:
                exec(code.decode(), env)
            except Exception as e:  # the board's traceback goes after the first end marker
                error = "Traceback (most recent call last):\r\n%s: %s\r\n" % (type(e).__name__, e)
        self.write(b"\x04" + error.encode() + b"\x04>")


def tool(*args, **kw):
    return subprocess.Popen([TOOL] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            **kw)


class BoardFileTool(unittest.TestCase):
    def setUp(self):
        self.board = SimBoard()
        self.dir = os.path.dirname(os.path.abspath(__file__))
        import tempfile
        self.tmp = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.board.close()
        self.tmp.cleanup()

    def local(self, name, content):
        path = os.path.join(self.tmp.name, name)
        with open(path, "wb") as f:
            f.write(content)
        return path

    def test_put_writes_the_file_in_chunks(self):
        content = bytes(range(256)) * 3 + "# ünïcode ' \" \\ end\n".encode()
        path = self.local("kelvary.py", content)
        p = tool("-p", self.board.path, "put", path)
        out, err = p.communicate(timeout=30)
        self.assertEqual(p.returncode, 0, err)
        self.assertEqual(self.board.files, {"kelvary.py": content})
        writes = [c for c in self.board.pieces if c.startswith("w(")]
        self.assertGreater(len(writes), 1, "the file went in one piece")
        for w in writes:
            self.assertLessEqual(len(eval(w[2:-1])), 256)
        self.assertTrue(self.board.pieces[0].startswith("f = open('kelvary.py', 'wb')"))
        self.assertEqual(self.board.pieces[-1], "f.close()")

    def test_put_under_another_name_and_an_empty_file(self):
        p = tool("-p", self.board.path, "put", self.local("a.py", b""), "lib.py")
        _, err = p.communicate(timeout=30)
        self.assertEqual(p.returncode, 0, err)
        self.assertEqual(self.board.files, {"lib.py": b""})

    def test_run_streams_output_and_returns(self):
        script = self.local("main.py", b"print('first')\ngate()\nprint('second')\n")
        p = tool("-p", self.board.path, "run", script)
        # "first" arrives while the script still waits on the board.
        seen = b""
        deadline = time.monotonic() + 20
        while b"first" not in seen and time.monotonic() < deadline:
            ready, _, _ = select.select([p.stdout], [], [], 0.1)
            if ready:
                seen += os.read(p.stdout.fileno(), 4096)
        self.assertIn(b"first", seen, "the output was not streamed")
        self.assertIsNone(p.poll(), "the run ended before the script did")
        self.board.released.set()
        out, err = p.communicate(timeout=30)
        self.assertEqual(p.returncode, 0, err)
        self.assertEqual((seen + out).replace(b"\r\n", b"\n"), b"first\nsecond\n")
        self.assertEqual(self.board.pieces, ["print('first')\ngate()\nprint('second')\n"])

    def test_second_call_leaves_a_running_script_alone(self):
        script = self.local("main.py", b"print('first')\ngate()\nprint('second')\n")
        run = tool("-p", self.board.path, "run", script)
        deadline = time.monotonic() + 20
        while not self.board.pieces and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertTrue(self.board.pieces, "the run did not reach the board")
        put = tool("-p", self.board.path, "put", self.local("kelvary.py", b"x = 1\n"))
        _, err = put.communicate(timeout=30)
        self.assertEqual(put.returncode, 1)
        self.assertIn(b"cannot open", err)
        self.board.released.set()
        out, err = run.communicate(timeout=30)
        self.assertEqual(run.returncode, 0, err)
        self.assertEqual(out.replace(b"\r\n", b"\n"), b"first\nsecond\n")
        self.assertEqual(len(self.board.pieces), 1)

    def test_run_reports_the_boards_error(self):
        script = self.local("main.py", b"print('before')\nraise ValueError('bad pin')\n")
        p = tool("-p", self.board.path, "run", script)
        out, err = p.communicate(timeout=30)
        self.assertEqual(p.returncode, 1)
        self.assertIn(b"before", out)
        self.assertIn(b"ValueError: bad pin", err)

    def test_failures_end_with_a_message(self):
        silent = SimBoard(answer_raw_repl=False)
        try:
            cases = [
                (["-t", "0.5", "-p", silent.path, "put", self.local("k.py", b"x")], b"did not answer"),
                (["put", self.local("k.py", b"x")], b"no serial port"),
                (["-p", "", "run", self.local("m.py", b"")], b"no serial port"),
                (["-p", os.path.join(self.tmp.name, "no-such-port"), "run", "m.py"], b"cannot open"),
                (["-p", self.board.path, "run", os.path.join(self.tmp.name, "none.py")],
                 b"cannot read"),
            ]
            for args, message in cases:
                with self.subTest(args=args):
                    env = dict(os.environ)
                    env.pop("AMPY_PORT", None)
                    p = tool(*args, env=env)
                    _, err = p.communicate(timeout=30)
                    self.assertEqual(p.returncode, 1)
                    self.assertIn(message, err)
        finally:
            silent.close()


if __name__ == "__main__":
    TOOL = os.path.abspath(sys.argv.pop(1))
    unittest.main()
