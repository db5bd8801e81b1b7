<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>GcodeWidget</name>
    <message>
        <source>Open</source>
        <translation>オープン</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>スタート</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>ストップ</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>ダウンロード</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>オープンファイル</translation>
    </message>
    <message>
        <source>Multi function controller connection failed!</source>
        <translation>多機能コントローラ接続が失敗しました!</translation>
    </message>
    <message>
        <source>Nothing was downloaded: no G-code file is open. Open one first.</source>
        <translation>何もダウンロードされませんでした: G コードファイルが開かれていません。先にファイルを開いてください。</translation>
    </message>
    <message>
        <source>Warring</source>
        <translation>反り</translation>
    </message>
    <message>
        <source>Ready to read file</source>
        <translation>ファイルの読み込みを準備しています</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>ファイルが存在しません</translation>
    </message>
    <message>
        <source>File open failed</source>
        <translation>ファイルを開けませんでした</translation>
    </message>
    <message>
        <source>File read finish</source>
        <translation>ファイルの読み込みが完了しました</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>Gコードファイル(*.gcode)</translation>
    </message>
    <message>
        <source>The file has more than %1 lines, the most this page lists; it was not read.</source>
        <translation>ファイルの行数がこのページで表示できる上限の %1 行を超えているため、読み込みませんでした。</translation>
    </message>
    <message>
        <source>Listing the file's lines...</source>
        <translation>ファイルの行を一覧に追加しています...</translation>
    </message>
</context>
</TS>
