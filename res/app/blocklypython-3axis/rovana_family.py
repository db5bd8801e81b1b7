# The three-axis arm, reached through the block page's device module.
AXES = 3
CALLBACK = "BlocklyCallBack"
LOG = "Log"
