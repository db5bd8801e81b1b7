<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>CONTINUE</source>
        <translation>继续</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Searching for devices</source>
        <translation>正在搜索设备</translation>
    </message>
    <message>
        <source>No devices available</source>
        <translation>没有可用的设备</translation>
    </message>
    <message>
        <source>The connected device cannot be used normally. Do you want to continue?</source>
        <translation>连接的设备无法正常使用，是否继续？</translation>
    </message>
    <message>
        <source>The currently connected device does not match the software version. You need to restart to automatically switch the software version</source>
        <translation>当前连接的设备与软件版本不匹配，需要重启以自动切换软件版本</translation>
    </message>
    <message>
        <source>Switching the software version will automatically restart. Do you want to continue?</source>
        <translation>切换软件版本将自动重启，是否继续？</translation>
    </message>
    <message>
        <source>Kelvary+Slider</source>
        <translation>Kelvary+滑轨</translation>
    </message>
    <message>
        <source>Check sent characters and resend</source>
        <translation>检查发送的字符后重新发送</translation>
    </message>
    <message>
        <source>The instruction contains unrecognized characters</source>
        <translation>指令包含无法识别的字符</translation>
    </message>
    <message>
        <source>The instruction is missing a number or the number value cannot be recognized</source>
        <translation>指令缺少数字或数值无法识别</translation>
    </message>
    <message>
        <source>Undefined instruction format</source>
        <translation>未定义的指令格式</translation>
    </message>
    <message>
        <source>Some instruction parameters are not allowed to be less than 0</source>
        <translation>部分指令参数不允许小于0</translation>
    </message>
    <message>
        <source>The executed instruction is not allowed to be disabled</source>
        <translation>执行的指令不允许被禁用</translation>
    </message>
    <message>
        <source>Check the corresponding functional parameters of the mechanical arm and reset</source>
        <translation>检查机械臂相应的功能参数并重新设置</translation>
    </message>
    <message>
        <source>Step pulse time of cannot be less than 3</source>
        <translation>步进脉冲时间不能小于3</translation>
    </message>
    <message>
        <source>Failed to load the mechanical arm parameters in EEPROM during startup, use the default parameter values</source>
        <translation>启动时加载EEPROM中的机械臂参数失败，使用默认参数值</translation>
    </message>
    <message>
        <source>The robot arm is busy and cannot respond to the newly received command</source>
        <translation>机械臂忙，无法响应新收到的指令</translation>
    </message>
    <message>
        <source>Wait for the movement of the mechanical arm to stop before sending a new command</source>
        <translation>等待机械臂运动停止后再发送新指令</translation>
    </message>
    <message>
        <source>The mechanical arm is in alarm locking state and cannot move</source>
        <translation>机械臂处于报警锁定状态，无法运动</translation>
    </message>
    <message>
        <source>Send $h command back to zero</source>
        <translation>发送$h指令回零</translation>
    </message>
    <message>
        <source>Zero return is not enabled</source>
        <translation>未启用回零</translation>
    </message>
    <message>
        <source>After sending $22=1 (enabling zero return function), send $20=1 (enabling soft limit)</source>
        <translation>发送$22=1（启用回零功能）后，再发送$20=1（启用软限位）</translation>
    </message>
    <message>
        <source>The instruction exceeds the maximum byte length that can be stored (the maximum byte length is 70)</source>
        <translation>指令超过可存储的最大字节长度（最大字节长度为70）</translation>
    </message>
    <message>
        <source>G code instruction conflict</source>
        <translation>G代码指令冲突</translation>
    </message>
    <message>
        <source>Unsupported G code instruction</source>
        <translation>不支持的G代码指令</translation>
    </message>
    <message>
        <source>Motion speed not defined</source>
        <translation>未定义运动速度</translation>
    </message>
    <message>
        <source>Door trajectory must be in Cartesian mode</source>
        <translation>门型轨迹必须在笛卡尔模式下进行</translation>
    </message>
    <message>
        <source>Arc drawing must be done in Cartesian mode</source>
        <translation>画圆弧必须在笛卡尔模式下进行</translation>
    </message>
    <message>
        <source>Arc radius error</source>
        <translation>圆弧半径错误</translation>
    </message>
    <message>
        <source>The distance between the start point and the end point should be less than or equal to 2 times of the set arc radius value (arc diameter). Modify the parameters and resend</source>
        <translation>起点与终点的距离应小于或等于设定圆弧半径的2倍（圆弧直径），请修改参数后重新发送</translation>
    </message>
    <message>
        <source>The ijk parameter of the specified arc drawing is incorrect</source>
        <translation>指定的圆弧绘制的ijk参数不正确</translation>
    </message>
    <message>
        <source>The given location is outside the work area</source>
        <translation>给定的位置超出工作范围</translation>
    </message>
    <message>
        <source>Send correct position parameters</source>
        <translation>发送正确的位置参数</translation>
    </message>
    <message>
        <source>Discard an instruction</source>
        <translation>丢弃了一条指令</translation>
    </message>
    <message>
        <source>It does not affect the use of the mechanical arm. To eliminate it, please set $44=0</source>
        <translation>不影响机械臂使用，如需消除请设置$44=0</translation>
    </message>
    <message>
        <source>Hardware limit alarm</source>
        <translation>硬件限位报警</translation>
    </message>
    <message>
        <source>Restart the mechanical arm or Contact after-sales service</source>
        <translation>重启机械臂或联系售后服务</translation>
    </message>
    <message>
        <source>Software limit alarm</source>
        <translation>软件限位报警</translation>
    </message>
    <message>
        <source>Rotate the axis in the opposite direction</source>
        <translation>反方向转动该轴</translation>
    </message>
    <message>
        <source>The mechanical arm is in motion and stops unexpectedly</source>
        <translation>机械臂运动中意外停止</translation>
    </message>
    <message>
        <source>Unexpected failure of reset action</source>
        <translation>复位动作意外失败</translation>
    </message>
    <message>
        <source>Motor or sensor fault</source>
        <translation>电机或传感器故障</translation>
    </message>
    <message>
        <source>Alarm that the shaft cannot move after power on and is in locked state</source>
        <translation>上电后轴无法运动且处于锁定状态的报警</translation>
    </message>
    <message>
        <source>Send $h zero return command or M50 unlock command</source>
        <translation>发送$h回零指令或M50解锁指令</translation>
    </message>
    <message>
        <source>serial settings changed,reconnecting(%1,%2)...</source>
        <translation>串口设置已更改，正在重新连接(%1,%2)...</translation>
    </message>
</context>
<context>
    <name>ErrorLogDialog</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>等级</translation>
    </message>
    <message>
        <source>ErrorCode</source>
        <translation>错误代码</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Explain</source>
        <translation>说明</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>解决方法</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Select Invert</source>
        <translation>反选</translation>
    </message>
    <message>
        <source>Clear alarm</source>
        <translation>清除报警</translation>
    </message>
    <message>
        <source>Fault Code Manual</source>
        <translation>故障代码手册</translation>
    </message>
</context>
<context>
    <name>HomingWaiting</name>
    <message>
        <source>Careful</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>The device is returning to zero!Please do not touch the equipment!
In case of special circumstances, click the emergency stop button to terminate the equipment operation.</source>
        <translation>设备正在回零！请勿触碰设备！
如遇特殊情况，请点击急停按钮终止设备运行。</translation>
    </message>
    <message>
        <source>Problems occur homing</source>
        <translation>回零出现问题</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>急停</translation>
    </message>
</context>
<context>
    <name>OperateTip</name>
    <message>
        <source>Careful</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>回零</translation>
    </message>
    <message>
        <source>When the mechanical arm is in the locked state, it can continue to move only after homing.
A protection mechanism for the mechanical arm when locked.</source>
        <translation>机械臂处于锁定状态时，只有回零后才能继续运动。
这是机械臂锁定时的保护机制。</translation>
    </message>
    <message>
        <source>What is Homing</source>
        <translation>什么是回零</translation>
    </message>
</context>
<context>
    <name>QArm</name>
    <message>
        <source>SuctionCup</source>
        <translation>吸盘</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>夹子</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>关</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>吹气</translation>
    </message>
</context>
<context>
    <name>OwedAnswers</name>
    <message>
        <source>Waiting for the arm to answer the stopped program&apos;s last line...</source>
        <translation>正在等待机械臂应答已停止程序的最后一行……</translation>
    </message>
    <message>
        <source>The arm has not answered the stopped program&apos;s last line, so the program did not start. Press STOP, or reconnect the arm, then start again.</source>
        <translation>机械臂未应答已停止程序的最后一行，因此程序没有开始。请按 STOP，或重新连接机械臂，然后再次开始。</translation>
    </message>
    <message>
        <source>The program ended: the port was closed.</source>
        <translation>程序已结束：端口已关闭。</translation>
    </message>
    <message>
        <source>The program ended: the connection to the device was lost.</source>
        <translation>程序已结束：与设备的连接已断开。</translation>
    </message>
    <message>
        <source>The program ended: the port was opened again.</source>
        <translation>程序已结束：端口已重新打开。</translation>
    </message>
    <message>
        <source>The program ended: another port was chosen.</source>
        <translation>程序已结束：已选择另一个端口。</translation>
    </message>
    <message>
        <source>The program ended: the device restarted.</source>
        <translation>程序已结束：设备已重新启动。</translation>
    </message>
    <message>
        <source>Waiting for the arm to answer a line sent before this program (from the console, a jog or homing)...</source>
        <translation>正在等待机械臂应答本程序之前发送的指令行（来自控制台、点动或回零）...</translation>
    </message>
    <message>
        <source>The arm has not answered a line sent before this program (from the console, a jog or homing), so the program did not start. Press STOP, or reconnect the arm, then start again.</source>
        <translation>机械臂尚未应答本程序之前发送的指令行（来自控制台、点动或回零），因此程序没有启动。请按 STOP，或重新连接机械臂，然后再次启动。</translation>
    </message>
</context>
</TS>
