# The four-axis arm, reached through the Python page's device module.
AXES = 4
CALLBACK = "PythonCallBack"
LOG = "receiveMessage"
