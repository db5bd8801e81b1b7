# The four-axis arm, reached through the block page's device module.
AXES = 4
CALLBACK = "BlocklyCallBack"
LOG = "Log"
