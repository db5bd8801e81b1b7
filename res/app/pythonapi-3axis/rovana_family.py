# The three-axis arm, reached through the Python page's device module.
AXES = 3
CALLBACK = "PythonCallBack"
LOG = "receiveMessage"
