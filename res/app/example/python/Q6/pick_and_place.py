#version python 3.8
#coding=utf-8
from kelvary import *
from time import sleep
api=Kelvary()
#Please do not delete the above code
# Picks a block up with the suction cup at A and sets it down at B.
api.home_simultaneous()
api.move_to(200, -80, 120, 0, speed=2000)
api.move_to(200, -80, 60, 0, speed=1000, linear=True)
api.suction(True)
api.wait(0.5)
api.move_to(200, -80, 120, 0, speed=1000, linear=True)
api.move_to(200, 80, 120, 0, speed=2000)
api.move_to(200, 80, 60, 0, speed=1000, linear=True)
api.suction(False)
api.wait(0.5)
api.move_to(200, 80, 120, 0, speed=1000, linear=True)
api.zero()
api.log("block moved from A to B")
