<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>GcodeWidget</name>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>下载</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Multi function controller connection failed!</source>
        <translation>多功能控制器连接失败!</translation>
    </message>
    <message>
        <source>Nothing was downloaded: no G-code file is open. Open one first.</source>
        <translation>未下载任何内容：没有打开的 G 代码文件。请先打开一个文件。</translation>
    </message>
    <message>
        <source>Warring</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Ready to read file</source>
        <translation>准备读取文件</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>File open failed</source>
        <translation>文件打开失败</translation>
    </message>
    <message>
        <source>File read finish</source>
        <translation>文件读取完成</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>G代码文件(*.gcode)</translation>
    </message>
    <message>
        <source>The file has more than %1 lines, the most this page lists; it was not read.</source>
        <translation>文件行数超过本页面可列出的上限 %1 行，未读取。</translation>
    </message>
    <message>
        <source>Listing the file's lines...</source>
        <translation>正在列出文件的各行...</translation>
    </message>
</context>
</TS>
