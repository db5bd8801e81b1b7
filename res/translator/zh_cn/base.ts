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
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 不存在。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, a device or a socket); it was not opened.</source>
        <translation>%1 不是普通文件（而是管道、设备或套接字），未打开。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 是文件夹，不是文件。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 是空文件。</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML: the reader stopped at line %2.</source>
        <translation>%1 不是格式正确的 XML：读取在第 %2 行停止。</translation>
    </message>
    <message>
        <source>%1 holds no XML element.</source>
        <translation>%1 中没有任何 XML 元素。</translation>
    </message>
    <message>
        <source>%1 ends early, at line %2: what opens at line %3 is not closed, as in a file cut short.</source>
        <translation>%1 在第 %2 行提前结束：从第 %3 行开始的内容没有闭合，像是被截断的文件。</translation>
    </message>
    <message>
        <source>Run ./run.sh again: it puts the shipped settings file back where it is missing.</source>
        <translation>请再次运行 ./run.sh：设置文件缺失时，它会放回随软件提供的设置文件。</translation>
    </message>
    <message>
        <source>To start with the shipped settings, move it aside (rename it, for example) and run ./run.sh again: it puts the shipped settings file in its place. The program deletes nothing of yours.</source>
        <translation>若要以随软件提供的设置启动，请将此文件移到别处（例如将其重命名），然后再次运行 ./run.sh：它会在原处放回随软件提供的设置文件。本程序不会删除您的任何文件。</translation>
    </message>
</context>
</TS>
