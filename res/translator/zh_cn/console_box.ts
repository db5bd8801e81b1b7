<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>engineermode</name>
    <message>
        <source>Send</source>
        <translation>发送</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Palindrome of shielding position</source>
        <translation>屏蔽位置回文</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>未连接设备</translation>
    </message>
</context>
<context>
    <name>ControlBoxWidget</name>
    <message>
        <source>Multi function controller settings</source>
        <translation>多功能控制器设置</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>硬件版本</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重启</translation>
    </message>
    <message>
        <source>Restore default settings</source>
        <translation>恢复默认设置</translation>
    </message>
    <message>
        <source>Repeat operation</source>
        <translation>重复运行</translation>
    </message>
    <message>
        <source>Power on reset</source>
        <translation>上电复位</translation>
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
        <source>File list</source>
        <translation>文件列表</translation>
    </message>
    <message>
        <source>Executive document</source>
        <translation>执行文件</translation>
    </message>
    <message>
        <source>Repeat file</source>
        <translation>重复文件</translation>
    </message>
    <message>
        <source>Communication mode</source>
        <translation>通讯模式</translation>
    </message>
    <message>
        <source>Write file</source>
        <translation>写入文件</translation>
    </message>
    <message>
        <source>Read file</source>
        <translation>读取文件</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>删除文件</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation>蓝牙</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>地址</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>波特率</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Working mode</source>
        <translation>工作模式</translation>
    </message>
    <message>
        <source>Network mode</source>
        <translation>网络模式</translation>
    </message>
    <message>
        <source>Network protocol</source>
        <translation>网络协议</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>端口</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>服务器地址</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>服务器</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>客户端</translation>
    </message>
    <message>
        <source>Read parameters</source>
        <translation>读取参数</translation>
    </message>
    <message>
        <source>Write parameters</source>
        <translation>写入参数</translation>
    </message>
    <message>
        <source>File read failed</source>
        <translation>文件读取失败</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>GCode 文件(*.gcode)</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>文件保存失败</translation>
    </message>
    <message>
        <source>File content error</source>
        <translation>文件内容错误</translation>
    </message>
    <message>
        <source>Read file finish</source>
        <translation>文件读取完成</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>Open file failed</source>
        <translation>打开文件失败</translation>
    </message>
    <message>
        <source>Invalid program name</source>
        <translation>无效的程序名</translation>
    </message>
    <message>
        <source>Write file finish</source>
        <translation>文件写入完成</translation>
    </message>
    <message>
        <source>Write file failed</source>
        <translation>文件写入失败</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>未发送</translation>
    </message>
</context>
</TS>
