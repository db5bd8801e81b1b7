"""Runs generated block code under a family's API module with a stand-in BlocklyCallBack.

    python3 run_block_code.py <api folder> <script file>

Prints the command lines the script sent, one JSON list on stdout. The stand-in answers like
the program's module: every call returns 0, the reads return 0.
"""
import json
import os
import runpy
import sys
import types

folder, script = (os.path.abspath(a) for a in sys.argv[1:3])
sent = []
device = types.ModuleType("BlocklyCallBack")
device.sendMessage = lambda line: sent.append(line) or 0
device.Log = lambda text: sent.append("log: " + text) or 0
device.DOF6 = lambda *pose: (0.0,) * 6
device.getColorSensor = lambda code: 0
device.setIOADOValue = lambda index, value=0: 0
device.getIOADIValue = lambda index: 0
device.setIOAFOValue = lambda index, value=0.0: 0
device.getIOAFIValue = lambda index: 0.0
sys.modules["BlocklyCallBack"] = device
sys.path.insert(0, folder)
runpy.run_path(script, run_name="__main__")
print(json.dumps(sent))
