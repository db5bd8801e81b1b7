<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The software file is damaged, please reinstall the software</source>
        <translation>ソフトウェアのファイルが破損しています。ソフトウェアを再インストールしてください</translation>
    </message>
</context>
</TS>
