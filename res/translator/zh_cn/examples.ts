<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>Block Handling: Suction Cups</source>
        <translation>物块搬运:吸盘</translation>
    </message>
    <message>
        <source>Use suction cups to move an object from position A to position B</source>
        <translation>使用吸盘将物体从位置A搬运到位置B</translation>
    </message>
    <message>
        <source>Kelvra*1, Block*1, Air Pump Set*1</source>
        <translation>Kelvra*1、物块*1、气泵套件*1</translation>
    </message>
    <message>
        <source>Production Line: Calligraphy Writing</source>
        <translation>流水线:书法写字</translation>
    </message>
    <message>
        <source>Calligraphy writing using slide rails and robotic arms</source>
        <translation>使用滑轨和机械臂书写书法</translation>
    </message>
    <message>
        <source>Kelvra*1, slide rail set*1, calligraphy set*1</source>
        <translation>Kelvra*1、滑轨套件*1、书法套件*1</translation>
    </message>
    <message>
        <source>Demo video</source>
        <translation>演示视频</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Sample file does not exist</source>
        <translation>示例文件不存在</translation>
    </message>
</context>
</TS>
