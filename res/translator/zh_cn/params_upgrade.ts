<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ParamDialog</name>
    <message>
        <source>Sorry, There are no upgrade files</source>
        <translation>抱歉，没有升级文件</translation>
    </message>
    <message>
        <source>No devices available</source>
        <translation>没有可用的设备</translation>
    </message>
    <message>
        <source>Please disconnect the multi-function controller and then upgrade</source>
        <translation>请断开多功能控制器后再升级</translation>
    </message>
    <message>
        <source>Upgrading, please wait</source>
        <translation>正在升级，请稍候</translation>
    </message>
    <message>
        <source>Upgrade program startup error!</source>
        <translation>升级程序启动错误！</translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation>正在升级</translation>
    </message>
    <message>
        <source>Upgrade Complete</source>
        <translation>升级完成</translation>
    </message>
    <message>
        <source>Error in upgrade process!</source>
        <translation>升级过程出错！</translation>
    </message>
    <message>
        <source>The controller is not detected. Please check whether the controller is connected correctly.</source>
        <translation>未检测到控制器，请检查控制器是否连接正确。</translation>
    </message>
    <message>
        <source>Saved successfully</source>
        <translation>保存成功</translation>
    </message>
    <message>
        <source>Apply successfully</source>
        <translation>应用成功</translation>
    </message>
    <message>
        <source>The virtual robot was not started: it cannot listen on this address or port. Enter an IP address (empty for 127.0.0.1, 0.0.0.0 for every interface).</source>
        <translation>虚拟机器人未启动：无法在此地址或端口上监听。请输入 IP 地址（留空为 127.0.0.1，0.0.0.0 为所有网卡）。</translation>
    </message>
    <message>
        <source>The port cannot be listened on yet; the virtual robot tries again every 3 seconds.</source>
        <translation>端口暂时无法监听，虚拟机器人每 3 秒重试一次。</translation>
    </message>
    <message>
        <source>The flasher cannot read a file name holding &quot;:&quot;, and no copy of the file could be made. Rename the firmware file.</source>
        <translation>烧录程序无法读取含有“:”的文件名，也无法创建该文件的副本。请重命名固件文件。</translation>
    </message>
    <message>
        <source>The flasher did not finish within %1 s and was stopped.</source>
        <translation>烧录程序未在 %1 秒内完成，已被停止。</translation>
    </message>
    <message>
        <source>The flasher did not write the whole file.</source>
        <translation>烧录程序未写入整个文件。</translation>
    </message>
    <message>
        <source>The flasher ended with exit code %1.</source>
        <translation>烧录程序以退出码 %1 结束。</translation>
    </message>
    <message>
        <source>The flasher was stopped by the system.</source>
        <translation>烧录程序被系统终止。</translation>
    </message>
    <message>
        <source>Put the firmware file into %1: the newest file whose name ends in &quot;%2&quot; is written.</source>
        <translation>请将固件文件放入 %1：将写入名称以“%2”结尾的最新文件。</translation>
    </message>
</context>
</TS>
