<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>Pythonprogram</name>
    <message>
        <source>Save file failed</source>
        <translation>文件保存失败</translation>
    </message>
    <message>
        <source>Pythonprogram</source>
        <translation>Python编程</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新建</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>运行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>#Please do not delete the above code</source>
        <translation>#请不要删除以上代码</translation>
    </message>
    <message>
        <source>New file complete</source>
        <translation>新建文件完成</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Python Files(*.py)</source>
        <translation>Python 文件(*.py)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Save content is empty</source>
        <translation>保存内容为空</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Can't open file</source>
        <translation>无法打开文件</translation>
    </message>
    <message>
        <source>Open file complete</source>
        <translation>打开文件完成</translation>
    </message>
    <message>
        <source>Save file complete</source>
        <translation>保存文件完成</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>GCode 文件(*.gcode)</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>未连接设备</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Please enter a file name</source>
        <translation>请输入文件名</translation>
    </message>
    <message>
        <source>Invalid program name: it may not be empty, begin with a dot, or hold path separators, "..", spaces or control characters.</source>
        <translation>程序名无效：不能为空、不能以点开头，也不能包含路径分隔符、".."、空格或控制字符。</translation>
    </message>
    <message>
        <source>Stop execution of Python.</source>
        <translation>停止执行 Python。</translation>
    </message>
    <message>
        <source>Serial connection error</source>
        <translation>串口连接错误</translation>
    </message>
    <message>
        <source>Python Code is empty.</source>
        <translation>Python 代码为空。</translation>
    </message>
    <message>
        <source>The script was not run: %1 could not be written</source>
        <translation>脚本未运行：无法写入 %1</translation>
    </message>
    <message>
        <source>%1 has a line of more than %2 characters, the most the editor holds in one line; it was not opened.</source>
        <translation>%1 中有一行超过编辑器单行可容纳的上限 %2 个字符，未打开。</translation>
    </message>
    <message>
        <source>The device refused &quot;%1&quot;: %2</source>
        <translation>设备拒绝了“%1”：%2</translation>
    </message>
    <message>
        <source>Lines the device refused: %1</source>
        <translation>设备拒绝的行数：%1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <translation>内部错误。</translation>
    </message>
</context>
<context>
    <name>XPythonThread</name>
    <message>
        <source>The download did not start: the device did not accept it.</source>
        <translation>下载未开始：设备未接受。</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <translation>内部错误。</translation>
    </message>
    <message>
        <source>python script execution complete.</source>
        <translation>python 脚本执行完成。</translation>
    </message>
    <message>
        <source>The script did not run to its end.</source>
        <translation>脚本未运行到结束。</translation>
    </message>
</context>
<context>
    <name>ScriptRunGuard</name>
    <message>
        <source>Another script is running. Stop it before starting a new one.</source>
        <translation>另一个脚本正在运行，请先停止它再启动新的脚本。</translation>
    </message>
</context>
<context>
    <name>PythonCallBack</name>
    <message>
        <source>No port is open, so &quot;%1&quot; was not sent to the device.</source>
        <translation>没有打开的端口，“%1”未发送到设备。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written to the device.</source>
        <translation>无法将“%1”写入设备。</translation>
    </message>
    <message>
        <source>The arm did not answer the script&apos;s last line within %1 s, so whether it carried the line out is not known.</source>
        <translation>机械臂在 %1 秒内未应答脚本的最后一行，无法确定该行是否已执行。</translation>
    </message>
    <message>
        <source>The script was stopped.</source>
        <translation>脚本已停止。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: no port is open.</source>
        <translation>未能读取颜色传感器：没有打开的端口。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device refused &quot;%1&quot; and answered &quot;%2&quot;.</source>
        <translation>未能读取颜色传感器：设备拒绝了“%1”，并回复“%2”。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device did not answer &quot;%1&quot; within %2 s.</source>
        <translation>未能读取颜色传感器：设备未在 %2 秒内回复“%1”。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device did not carry out &quot;%1&quot;.</source>
        <translation>未能读取颜色传感器：设备没有执行“%1”。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: &quot;%1&quot; could not be sent.</source>
        <translation>未能读取颜色传感器：无法发送“%1”。</translation>
    </message>
</context>
<context>
    <name>PythonEngine</name>
    <message>
        <source>Python The running environment is not initialized!</source>
        <translation>Python 运行环境未初始化！</translation>
    </message>
</context>
</TS>
