<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>MainWindow</name>
    <message>
        <source>Block Handling: Suction Cups</source>
        <translation>ブロック搬送:吸盤</translation>
    </message>
    <message>
        <source>Use suction cups to move an object from position A to position B</source>
        <translation>吸盤で物体を位置Aから位置Bへ移動します</translation>
    </message>
    <message>
        <source>Kelvra*1, Block*1, Air Pump Set*1</source>
        <translation>Kelvra*1、ブロック*1、エアポンプセット*1</translation>
    </message>
    <message>
        <source>Production Line: Calligraphy Writing</source>
        <translation>生産ライン:書道</translation>
    </message>
    <message>
        <source>Calligraphy writing using slide rails and robotic arms</source>
        <translation>スライドレールとロボットアームで書道を書きます</translation>
    </message>
    <message>
        <source>Kelvra*1, slide rail set*1, calligraphy set*1</source>
        <translation>Kelvra*1、スライドレールセット*1、書道セット*1</translation>
    </message>
    <message>
        <source>Demo video</source>
        <translation>デモ動画</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Sample file does not exist</source>
        <translation>サンプルファイルが存在しません</translation>
    </message>
</context>
</TS>
