<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The software file is damaged, please reinstall the software</source>
        <translation>软件文件已损坏，请重新安装软件</translation>
    </message>
</context>
</TS>
