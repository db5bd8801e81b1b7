<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ParamDialog</name>
    <message>
        <source>Set</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Basics</source>
        <translation>基础</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <source>Manipulator</source>
        <translation>机械臂</translation>
    </message>
    <message>
        <source>Motor setting</source>
        <translation>电机设置</translation>
    </message>
    <message>
        <source>Motion space</source>
        <translation>运动空间</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation>虚拟</translation>
    </message>
    <message>
        <source>Onboarding Guide:</source>
        <translation>使用引导:</translation>
    </message>
    <message>
        <source>Developer mode:</source>
        <translation>开发者模式:</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>语言:</translation>
    </message>
    <message>
        <source>Packing Posture</source>
        <translation>包装姿态</translation>
    </message>
    <message>
        <source>Custom tool offset:</source>
        <translation>自定义工具偏移:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>更新固件</translation>
    </message>
    <message>
        <source>Manipulator firmware:</source>
        <translation>机械臂固件:</translation>
    </message>
    <message>
        <source>Multifunction controller firmware:</source>
        <translation>多功能控制器固件:</translation>
    </message>
    <message>
        <source>Power on reset:</source>
        <translation>上电复位:</translation>
    </message>
    <message>
        <source>Communication mode:</source>
        <translation>通信模式:</translation>
    </message>
    <message>
        <source>Baud rate:</source>
        <translation>波特率:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>地址:</translation>
    </message>
    <message>
        <source>Agreement:</source>
        <translation>协议:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>Matching code:</source>
        <translation>配对码:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>密码:</translation>
    </message>
    <message>
        <source>Trigger voltage:</source>
        <translation>触发电平:</translation>
    </message>
    <message>
        <source>Trigger File:</source>
        <translation>触发文件:</translation>
    </message>
    <message>
        <source>Reset angle:</source>
        <translation>复位角度:</translation>
    </message>
    <message>
        <source>Gate track height:</source>
        <translation>门形轨迹高度:</translation>
    </message>
    <message>
        <source>Whether to open palindrome:</source>
        <translation>是否开启回文:</translation>
    </message>
    <message>
        <source>Workpiece offset:</source>
        <translation>工件偏移:</translation>
    </message>
    <message>
        <source>Soft limit switch:</source>
        <translation>软限位开关:</translation>
    </message>
    <message>
        <source>Hard limit switch:</source>
        <translation>硬限位开关:</translation>
    </message>
    <message>
        <source>6th axis calibration:</source>
        <translation>第6轴校准:</translation>
    </message>
    <message>
        <source>Calibration mode:</source>
        <translation>校准模式:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Step size:</source>
        <translation>步长:</translation>
    </message>
    <message>
        <source>Enable IOA</source>
        <translation>启用IOA</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>deg/s</source>
        <translation>度/秒</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>current version:</source>
        <translation>当前版本:</translation>
    </message>
    <message>
        <source>Reverse clock</source>
        <translation>逆时针</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>顺时针</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Please ensure that there are no obstacles around the robot</source>
        <translation>请确保机器人周围没有障碍物</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>Switching the software version will automatically restart. Do you want to continue?</source>
        <translation>切换软件版本将自动重启，是否继续？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>询问</translation>
    </message>
    <message>
        <source>Do not modify parameters after opening.If you need to modify it, please follow the user manual of rovana studio.</source>
        <translation>开启后请勿随意修改参数。如需修改，请按照rovana studio用户手册操作。</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>修改语言后需要重启程序，是否立即重启？</translation>
    </message>
    <message>
        <source>1-axis zeroing direction:</source>
        <translation>1轴回零方向:</translation>
    </message>
    <message>
        <source>2-axis zeroing direction:</source>
        <translation>2轴回零方向:</translation>
    </message>
    <message>
        <source>3-axis zeroing direction:</source>
        <translation>3轴回零方向:</translation>
    </message>
    <message>
        <source>4-axis zeroing direction:</source>
        <translation>4轴回零方向:</translation>
    </message>
    <message>
        <source>5-axis zeroing direction:</source>
        <translation>5轴回零方向:</translation>
    </message>
    <message>
        <source>6-axis zeroing direction:</source>
        <translation>6轴回零方向:</translation>
    </message>
    <message>
        <source>7-axis zeroing direction:</source>
        <translation>7轴回零方向:</translation>
    </message>
    <message>
        <source>1-axis motor pulse equivalent:</source>
        <translation>1轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>2-axis motor pulse equivalent:</source>
        <translation>2轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>3-axis motor pulse equivalent:</source>
        <translation>3轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>4-axis motor pulse equivalent:</source>
        <translation>4轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>5-axis motor pulse equivalent:</source>
        <translation>5轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>6-axis motor pulse equivalent:</source>
        <translation>6轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>7-axis motor pulse equivalent:</source>
        <translation>7轴电机脉冲当量:</translation>
    </message>
    <message>
        <source>1-axis motor speed:</source>
        <translation>1轴电机速度:</translation>
    </message>
    <message>
        <source>2-axis motor speed:</source>
        <translation>2轴电机速度:</translation>
    </message>
    <message>
        <source>3-axis motor speed:</source>
        <translation>3轴电机速度:</translation>
    </message>
    <message>
        <source>4-axis motor speed:</source>
        <translation>4轴电机速度:</translation>
    </message>
    <message>
        <source>5-axis motor speed:</source>
        <translation>5轴电机速度:</translation>
    </message>
    <message>
        <source>6-axis motor speed:</source>
        <translation>6轴电机速度:</translation>
    </message>
    <message>
        <source>7-axis motor speed:</source>
        <translation>7轴电机速度:</translation>
    </message>
    <message>
        <source>1-axis motor acceleration:</source>
        <translation>1轴电机加速度:</translation>
    </message>
    <message>
        <source>2-axis motor acceleration:</source>
        <translation>2轴电机加速度:</translation>
    </message>
    <message>
        <source>3-axis motor acceleration:</source>
        <translation>3轴电机加速度:</translation>
    </message>
    <message>
        <source>4-axis motor acceleration:</source>
        <translation>4轴电机加速度:</translation>
    </message>
    <message>
        <source>5-axis motor acceleration:</source>
        <translation>5轴电机加速度:</translation>
    </message>
    <message>
        <source>6-axis motor acceleration:</source>
        <translation>6轴电机加速度:</translation>
    </message>
    <message>
        <source>7-axis motor acceleration:</source>
        <translation>7轴电机加速度:</translation>
    </message>
    <message>
        <source>1-axis maximum forward stroke:</source>
        <translation>1轴最大正向行程:</translation>
    </message>
    <message>
        <source>2-axis maximum forward stroke:</source>
        <translation>2轴最大正向行程:</translation>
    </message>
    <message>
        <source>3-axis maximum forward stroke:</source>
        <translation>3轴最大正向行程:</translation>
    </message>
    <message>
        <source>4-axis maximum forward stroke:</source>
        <translation>4轴最大正向行程:</translation>
    </message>
    <message>
        <source>5-axis maximum forward stroke:</source>
        <translation>5轴最大正向行程:</translation>
    </message>
    <message>
        <source>6-axis maximum forward stroke:</source>
        <translation>6轴最大正向行程:</translation>
    </message>
    <message>
        <source>7-axis maximum forward stroke:</source>
        <translation>7轴最大正向行程:</translation>
    </message>
    <message>
        <source>1-axis aximum backward stroke:</source>
        <translation>1轴最大反向行程:</translation>
    </message>
    <message>
        <source>2-axis aximum backward stroke:</source>
        <translation>2轴最大反向行程:</translation>
    </message>
    <message>
        <source>3-axis aximum backward stroke:</source>
        <translation>3轴最大反向行程:</translation>
    </message>
    <message>
        <source>4-axis aximum backward stroke:</source>
        <translation>4轴最大反向行程:</translation>
    </message>
    <message>
        <source>5-axis aximum backward stroke:</source>
        <translation>5轴最大反向行程:</translation>
    </message>
    <message>
        <source>6-axis aximum backward stroke:</source>
        <translation>6轴最大反向行程:</translation>
    </message>
    <message>
        <source>7-axis aximum backward stroke:</source>
        <translation>7轴最大反向行程:</translation>
    </message>
    <message>
        <source>1-axis calibration position:</source>
        <translation>1轴校准位置:</translation>
    </message>
    <message>
        <source>2-axis calibration position:</source>
        <translation>2轴校准位置:</translation>
    </message>
    <message>
        <source>3-axis calibration position:</source>
        <translation>3轴校准位置:</translation>
    </message>
    <message>
        <source>4-axis calibration position:</source>
        <translation>4轴校准位置:</translation>
    </message>
    <message>
        <source>5-axis calibration position:</source>
        <translation>5轴校准位置:</translation>
    </message>
    <message>
        <source>6-axis calibration position:</source>
        <translation>6轴校准位置:</translation>
    </message>
    <message>
        <source>Whether to calibrate the robot?(the posture of the robot will change after reset, so operate with caution)</source>
        <translation>是否校准机器人？（复位后机器人的姿态会改变，请谨慎操作）</translation>
    </message>
    <message>
        <source>How to calibrate?</source>
        <translation>如何校准？</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>IOA and ROVANA</source>
        <translation>IOA和ROVANA</translation>
    </message>
    <message>
        <source>step/deg</source>
        <translation>步/度</translation>
    </message>
    <message>
        <source>deg/min</source>
        <translation>度/分</translation>
    </message>
    <message>
        <source>deg/sec^2</source>
        <translation>度/秒^2</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>度</translation>
    </message>
</context>
</TS>
