# The six-axis arm, reached through the Python page's device module.
AXES = 6
CALLBACK = "PythonCallBack"
LOG = "receiveMessage"
