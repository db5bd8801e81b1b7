<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>BlocklyWindow</name>
    <message>
        <source>Form</source>
        <translation>フォーム</translation>
    </message>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>別名保存</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>書き出し</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>転送</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>再読込</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>ステップ</translation>
    </message>
</context>
<context>
    <name>BlocklySpliter</name>
    <message>
        <source>Export gcode to local file</source>
        <translation>Gコードをローカルファイルにエクスポート</translation>
    </message>
    <message>
        <source>Download gcode to sub-control board</source>
        <translation>Gコードをコントロールボックスにダウンロード</translation>
    </message>
    <message>
        <source>Unable to write the script file %1: %2</source>
        <translation>スクリプトファイル %1 を書き込めません: %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>Gコードファイル(*.gcode)</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>デバイスが接続されていません</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Please enter a file name</source>
        <translation>ファイル名を入力してください</translation>
    </message>
    <message>
        <source>Invalid program name: it may not be empty, begin with a dot, or hold path separators, "..", spaces or control characters.</source>
        <translation>無効なプログラム名です: 空にすること、ドットで始めること、パス区切り文字、".."、空白、制御文字を含めることはできません。</translation>
    </message>
    <message>
        <source>Unable to read the block file %1: %2</source>
        <translation>ブロックファイル %1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Blockly Files(*.blockly *.pmt)</source>
        <translation>ブロックファイル(*.blockly *.pmt)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Blockly Files(*.blockly)</source>
        <translation>ブロックファイル(*.blockly)</translation>
    </message>
    <message>
        <source>Unable to write the block file %1: %2</source>
        <translation>ブロックファイル %1 を書き込めません: %2</translation>
    </message>
    <message>
        <source>Save file complete</source>
        <translation>ファイルの保存が完了しました</translation>
    </message>
    <message>
        <source>Unable to copy the example %1</source>
        <translation>サンプル %1 をコピーできません</translation>
    </message>
    <message>
        <source>グリッパー</source>
        <translation>Gripper</translation>
    </message>
    <message>
        <source>吸盤</source>
        <translation>SuctionCup</translation>
    </message>
    <message>
        <source>オン</source>
        <translation>On</translation>
    </message>
    <message>
        <source>スライダー</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>コンベア</source>
        <translation>Conveyor</translation>
    </message>
    <message>
        <source>Unable to read the point file %1: %2</source>
        <translation>ポイントファイル %1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1 行目: %2</translation>
    </message>
    <message>
        <source>Unable to read the block file %1: it is not a whole block file (%2)</source>
        <translation>ブロックファイル %1 を読み込めません: 完全なブロックファイルではありません（%2）</translation>
    </message>
    <message>
        <source>The block file %1 was not opened: its blocks could not be built.</source>
        <translation>ブロックファイル %1 は開かれませんでした: ブロックを組み立てられませんでした。</translation>
    </message>
    <message>
        <source>The point file was taught on another machine. It was not opened.</source>
        <translation>このポイントファイルは別の機種で教示されたものです。開きませんでした。</translation>
    </message>
    <message>
        <source>The point file is of a version this program does not read. It was not opened.</source>
        <translation>このポイントファイルは、このプログラムが読めないバージョンです。開きませんでした。</translation>
    </message>
    <message>
        <source>The point file ends in the middle of line %1: it may be cut short. It was not opened.</source>
        <translation>ポイントファイルが %1 行目の途中で終わっています。途中で切れている可能性があります。開きませんでした。</translation>
    </message>
    <message>
        <source>The file holds no line of a point file. It was not opened.</source>
        <translation>ファイルにポイントファイルの行がありません。開きませんでした。</translation>
    </message>
    <message>
        <source>Line %1 of the point file cannot be read: field %2 of 15 holds no value a point takes. It was not opened.</source>
        <translation>ポイントファイルの %1 行目を読み込めません：15 個中 %2 番目のフィールドに、ポイントが受け付けない値があります。開きませんでした。</translation>
    </message>
    <message>
        <source>Line %1 of the point file is no point: it holds %2 fields, a point holds 15. It was not opened.</source>
        <translation>ポイントファイルの %1 行目はポイントではありません：フィールドが %2 個あります（ポイントは 15 個）。開きませんでした。</translation>
    </message>
</context>
</TS>
