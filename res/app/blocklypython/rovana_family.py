# The six-axis arm, reached through the block page's device module.
AXES = 6
CALLBACK = "BlocklyCallBack"
LOG = "Log"
