#version python 3.8
#coding=utf-8
from kelvary import *
from time import sleep
api=Kelvary()
#Please do not delete the above code
# Carries the arm along the slide rail and swings the base at each stop.
api.home_simultaneous()
for position in (100, 200, 300):
    api.slider_to(position, speed=3000)
    api.move_joints(30, 10, -10, 0, speed=2500)
    api.move_joints(-30, 10, -10, 0, speed=2500)
api.slider_to(0, speed=3000)
api.zero()
