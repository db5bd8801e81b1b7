<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>StartDialog</name>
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
</context>
</TS>
