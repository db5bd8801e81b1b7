<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>XMessageBox</name>
    <message>
        <source>Close</source>
        <translation>クローズ</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
</context>
<context>
    <name>WaitDownloadDialog</name>
    <message>
        <source>Downloading...</source>
        <translation>ダウンロード.</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>仕上げ</translation>
    </message>
</context>
</TS>
