<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BlocklyWindow</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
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
        <source>Reload</source>
        <translation>重新加载</translation>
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
        <source>Step</source>
        <translation>单步</translation>
    </message>
</context>
<context>
    <name>BlocklySpliter</name>
    <message>
        <source>Export gcode to local file</source>
        <translation>导出G代码到本地文件</translation>
    </message>
    <message>
        <source>Download gcode to sub-control board</source>
        <translation>下载G代码到控制盒</translation>
    </message>
    <message>
        <source>Unable to write the script file %1: %2</source>
        <translation>无法写入脚本文件 %1：%2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>G代码文件(*.gcode)</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>没有连接设备</translation>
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
        <translation>程序名无效：不能为空，不能以点开头，也不能包含路径分隔符、".."、空格或控制字符。</translation>
    </message>
    <message>
        <source>Unable to read the block file %1: %2</source>
        <translation>无法读取积木文件 %1：%2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Blockly Files(*.blockly *.pmt)</source>
        <translation>积木文件(*.blockly *.pmt)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Blockly Files(*.blockly)</source>
        <translation>积木文件(*.blockly)</translation>
    </message>
    <message>
        <source>Unable to write the block file %1: %2</source>
        <translation>无法写入积木文件 %1：%2</translation>
    </message>
    <message>
        <source>Save file complete</source>
        <translation>保存文件完成</translation>
    </message>
    <message>
        <source>Unable to copy the example %1</source>
        <translation>无法复制示例 %1</translation>
    </message>
    <message>
        <source>Unable to read the point file %1: %2</source>
        <translation>无法读取点位文件 %1：%2</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>第 %1 行：%2</translation>
    </message>
    <message>
        <source>Unable to read the block file %1: it is not a whole block file (%2)</source>
        <translation>无法读取积木文件 %1：它不是完整的积木文件（%2）</translation>
    </message>
    <message>
        <source>The block file %1 was not opened: its blocks could not be built.</source>
        <translation>未打开积木文件 %1：无法构建其中的积木。</translation>
    </message>
    <message>
        <source>The point file was taught on another machine. It was not opened.</source>
        <translation>该点文件是在另一台机器上示教的。未打开。</translation>
    </message>
    <message>
        <source>The point file is of a version this program does not read. It was not opened.</source>
        <translation>该点文件的版本本程序无法读取。未打开。</translation>
    </message>
    <message>
        <source>The point file ends in the middle of line %1: it may be cut short. It was not opened.</source>
        <translation>点文件在第 %1 行的中间结束，可能已被截断。未打开。</translation>
    </message>
    <message>
        <source>The file holds no line of a point file. It was not opened.</source>
        <translation>文件中没有点文件的行。未打开。</translation>
    </message>
    <message>
        <source>Line %1 of the point file cannot be read: field %2 of 15 holds no value a point takes. It was not opened.</source>
        <translation>无法读取点文件的第 %1 行：15 个字段中的第 %2 个字段的值不是点可接受的值。未打开。</translation>
    </message>
    <message>
        <source>Line %1 of the point file is no point: it holds %2 fields, a point holds 15. It was not opened.</source>
        <translation>点文件的第 %1 行不是点：它有 %2 个字段，而点有 15 个字段。未打开。</translation>
    </message>
</context>
</TS>
