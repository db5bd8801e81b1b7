<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>HOME</source>
        <translation>首页</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>命令</translation>
    </message>
    <message>
        <source>TEACHING</source>
        <translation>示教</translation>
    </message>
    <message>
        <source>DRAWING</source>
        <translation>绘图</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>LOG</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation>已连接</translation>
    </message>
    <message>
        <source>UNCONNECTED</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Com:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自动</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>关节模式</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>坐标模式</translation>
    </message>
    <message>
        <source>HOMING</source>
        <translation>回零</translation>
    </message>
    <message>
        <source>End Tools</source>
        <translation>末端工具</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>滑轨</translation>
    </message>
    <message>
        <source>Robot+Slider</source>
        <translation>机械臂+滑轨</translation>
    </message>
    <message>
        <source>ZERO POS</source>
        <translation>零点</translation>
    </message>
    <message>
        <source>PAUSE</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>教程</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>示例</translation>
    </message>
    <message>
        <source>Go to the official website</source>
        <translation>访问官网</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>资料</translation>
    </message>
    <message>
        <source>Teach programming</source>
        <translation>示教编程</translation>
    </message>
    <message>
        <source>Blockly programming</source>
        <translation>Blockly编程</translation>
    </message>
    <message>
        <source>More:</source>
        <translation>更多:</translation>
    </message>
    <message>
        <source>Multi-function controller</source>
        <translation>多功能控制器</translation>
    </message>
    <message>
        <source>End tool</source>
        <translation>末端工具</translation>
    </message>
    <message>
        <source>More Introduction</source>
        <translation>更多介绍</translation>
    </message>
    <message>
        <source>Interface overview:</source>
        <translation>接口概览:</translation>
    </message>
    <message>
        <source>Steering gear clamp</source>
        <translation>舵机夹爪</translation>
    </message>
    <message>
        <source>Single head pneumatic suction cup</source>
        <translation>单头气动吸盘</translation>
    </message>
    <message>
        <source>Double-head pneumatic suction cup</source>
        <translation>双头气动吸盘</translation>
    </message>
    <message>
        <source>Three-finger rubbing</source>
        <translation>三指夹爪</translation>
    </message>
    <message>
        <source>Pen tool</source>
        <translation>笔工具</translation>
    </message>
    <message>
        <source>DIY tools</source>
        <translation>自制工具</translation>
    </message>
    <message>
        <source>Connect our ROVANA Kelvary robotic arm to the computer through a multi-function controller; with multiple interfaces and communication methods, it can create unlimited possibilities</source>
        <translation>通过多功能控制器将ROVANA Kelvary机械臂连接到电脑；多种接口和通信方式，创造无限可能</translation>
    </message>
    <message>
        <source>Rovana robotic arm provides a variety of end tools, including rudder clamps, suction cups, rubbing and so on; you can customize your own unique tools</source>
        <translation>Rovana机械臂提供多种末端工具，包括舵机夹爪、吸盘、三指夹爪等；您也可以定制自己独特的工具</translation>
    </message>
    <message>
        <source>The robot arm is controlled by a step-by-step recording method, which is similar to the programming method of an industrial robot arm; complex actions and cyclic actions can be programmed</source>
        <translation>采用逐步记录的方式控制机械臂，类似工业机械臂的编程方式；可以编写复杂动作和循环动作</translation>
    </message>
    <message>
        <source>Based on the graphical programming interface of Google blockly, by dragging and dropping command blocks, you can create robot projects like a puzzle</source>
        <translation>基于Google Blockly图形化编程界面，通过拖放指令积木，像拼图一样创建机器人项目</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>修改语言后需要重启程序。现在重启吗？</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>所有文件(*.*)</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;PWM signal output interface-connect to [air pump] or [steering gear clamp]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;AD/IO communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;IO communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Expansion communication interface-connect to [IDC cable]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Seventh axis stepper motor interface-[Slide rail] or [Conveyor belt]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;The seventh axis reset switch interface-connect to [slide rail reset switch]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Power output interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Serial communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;RS485 communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;USB communication interface-connect to [USB cable]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;PWM信号输出接口-连接[气泵]或[舵机夹爪]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;AD/IO通信接口&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;IO通信接口&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;扩展通信接口-连接[IDC排线]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第七轴步进电机接口-[滑轨]或[传送带]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第七轴复位开关接口-连接[滑轨复位开关]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;电源输出接口&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;串口通信接口&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;RS485通信接口&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;USB通信接口-连接[USB数据线]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>控制盒</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机械臂</translation>
    </message>
    <message>
        <source>The run mode was not switched: the arm did not get the line.</source>
        <translation>运行模式未切换：机械臂没有收到该指令行。</translation>
    </message>
</context>
</TS>
