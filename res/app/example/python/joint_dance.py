#version python 3.8
#coding=utf-8
from kelvary import *
from time import sleep
api=Kelvary()
#Please do not delete the above code
# Swings the base and the wrist back and forth three times, then reads an input.
api.home_simultaneous()
for turn in range(3):
    api.move_joints(30, 10, -10, 0, 20, 0, speed=2500)
    api.move_joints(-30, 10, -10, 0, -20, 0, speed=2500)
api.zero()
api.log("digital input 0:", api.get_digital_input(0))
