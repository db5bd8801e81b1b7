<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>StartDialog</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The settings could not be saved, and the settings file was damaged: it holds neither the old settings nor the new ones whole.</source>
        <translation>无法保存设置，且设置文件已损坏：旧设置和新设置都不完整。</translation>
    </message>
    <message>
        <source>The settings could not be saved; the settings file keeps what it held before.</source>
        <translation>无法保存设置；设置文件保留原有内容。</translation>
    </message>
    <message>
        <source>Now start using</source>
        <translation>使用引导</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>检查更新</translation>
    </message>
    <message>
        <source>No reminder</source>
        <translation>下次不在提示</translation>
    </message>
    <message>
        <source>Quick start steps</source>
        <translation>快速上手步骤</translation>
    </message>
    <message>
        <source>Connect data cables and modules</source>
        <translation>连接数据线及模块</translation>
    </message>
    <message>
        <source>Connect the power supply</source>
        <translation>连接电源</translation>
    </message>
    <message>
        <source>Install driver</source>
        <translation>安装驱动</translation>
    </message>
    <message>
        <source>IDC cable</source>
        <translation>IDC 排线</translation>
    </message>
    <message>
        <source>USB cable</source>
        <translation>USB线</translation>
    </message>
    <message>
        <source>Connect to the corresponding interface of the multi-function controller</source>
        <translation>连接至控制器对应接口</translation>
    </message>
    <message>
        <source>End tool</source>
        <translation>末端工具</translation>
    </message>
    <message>
        <source>Connect to the robot C</source>
        <translation>连接至机械臂 C</translation>
    </message>
    <message>
        <source>Power supply</source>
        <translation>电源</translation>
    </message>
    <message>
        <source>Press the robot power D</source>
        <translation>按下机械臂电源 D</translation>
    </message>
    <message>
        <source>Download and install</source>
        <translation>下载安装</translation>
    </message>
    <message>
        <source>ROVANA studio and CH340 drive</source>
        <translation>ROVANA studio及 CH340 驱动器</translation>
    </message>
    <message>
        <source>Download link</source>
        <translation>下载地址</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>修改语言后，您需要重新启动程序。 您要立即重新启动吗？</translation>
    </message>
    <message>
        <source>Connect the robot arm and the multi-function controller AA`</source>
        <translation>连接机械臂及控制器AA`</translation>
    </message>
    <message>
        <source>Connect multi-function controller and computer BB`</source>
        <translation>连接控制器及电脑BB`</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Version</source>
        <translation> 版 本</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>网站</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Copyright (C) ROVANA. All rights reserved.</source>
        <translation>版权所有 (C) ROVANA。保留所有权利。</translation>
    </message>
</context>
<context>
    <name>AppVersionDialog</name>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Current program version:</source>
        <translation>当前程序版本：</translation>
    </message>
    <message>
        <source>Latest program version:</source>
        <translation>最新程序版本：</translation>
    </message>
    <message>
        <source>Version check failed!</source>
        <translation>版本检查失败！</translation>
    </message>
    <message>
        <source>The upgrade program failed to start!</source>
        <translation>升级程序启动失败！</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>对话框</translation>
    </message>
</context>
<context>
    <name>XTopMainWidget</name>
    <message>
        <source>Skip all guide</source>
        <translation>跳过全部引导</translation>
    </message>
    <message>
        <source>Onboarding Guide</source>
        <translation>使用引导</translation>
    </message>
    <message>
        <source>Home button</source>
        <translation>首页按钮</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>点击</translation>
    </message>
    <message>
        <source>Quick return to the home page</source>
        <translation>快速返回首页</translation>
    </message>
    <message>
        <source>Navigation Bar</source>
        <translation>导航栏</translation>
    </message>
    <message>
        <source>Click the icon to enter the function page</source>
        <translation>点击图标进入功能页面</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>&lt; Previous step</source>
        <translation>&lt; 上一步</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>状态栏</translation>
    </message>
    <message>
        <source>View and change current status</source>
        <translation>查看并切换当前状态</translation>
    </message>
    <message>
        <source>Motion control</source>
        <translation>运动控制</translation>
    </message>
    <message>
        <source>Live Control Bar</source>
        <translation>实时控制栏</translation>
    </message>
    <message>
        <source>Control the robot arm by clicking buttons or entering values</source>
        <translation>点击按钮或输入数值来控制机械臂</translation>
    </message>
    <message>
        <source>End tool control</source>
        <translation>末端工具控制</translation>
    </message>
    <message>
        <source>End tool Bar</source>
        <translation>末端工具栏</translation>
    </message>
    <message>
        <source>Switch or customize the end tool and then control</source>
        <translation>切换或自定义末端工具，然后进行控制</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>不再提醒</translation>
    </message>
    <message>
        <source>End navigation</source>
        <translation>结束引导</translation>
    </message>
    <message>
        <source>Information Bar</source>
        <translation>信息栏</translation>
    </message>
    <message>
        <source>You can send instructions to the device, such as "$$","GCode", so as to complete operations such as movement, parameter setting, etc</source>
        <translation>可以向设备发送"$$"、"GCode"等指令，完成运动、参数设置等操作</translation>
    </message>
    <message>
        <source>Tooltip Bar</source>
        <translation>提示栏</translation>
    </message>
    <message>
        <source>When there is an error in the equipment, you can know the status information of the robot arm. When there is a problem, you should check this column first.</source>
        <translation>设备出错时，可以在这里了解机械臂的状态信息。遇到问题时，请先查看此栏。</translation>
    </message>
    <message>
        <source>Command control</source>
        <translation>命令控制</translation>
    </message>
    <message>
        <source>Teach</source>
        <translation>示教</translation>
    </message>
    <message>
        <source>Graphical programming</source>
        <translation>图形化编程</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>绘图</translation>
    </message>
    <message>
        <source>Python language control</source>
        <translation>Python 语言控制</translation>
    </message>
    <message>
        <source>Gcode control</source>
        <translation>G代码控制</translation>
    </message>
    <message>
        <source>Settings page</source>
        <translation>设置页面</translation>
    </message>
    <message>
        <source>Control mode</source>
        <translation>控制模式</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>回零</translation>
    </message>
    <message>
        <source>Zero position</source>
        <translation>零点</translation>
    </message>
    <message>
        <source>Pause resume</source>
        <translation>暂停/继续</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>急停</translation>
    </message>
    <message>
        <source>Switch between angle control mode and coordinate control mode</source>
        <translation>在关节控制模式和坐标控制模式之间切换</translation>
    </message>
    <message>
        <source>The first use must be homing</source>
        <translation>首次使用必须先回零</translation>
    </message>
    <message>
        <source>Return to original position</source>
        <translation>回到原始位置</translation>
    </message>
    <message>
        <source>Continue execution instruction before pause</source>
        <translation>继续执行暂停前的指令</translation>
    </message>
    <message>
        <source>Emergency stop the working manipulator</source>
        <translation>紧急停止正在工作的机械臂</translation>
    </message>
</context>
</TS>
