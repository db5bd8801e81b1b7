<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>WndTeach</name>
    <message>
        <source>This change cannot be undone: the undo history could not be written.</source>
        <translation>この変更は元に戻せません: 元に戻す履歴を書き込めませんでした。</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>動作</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>J1/X</source>
        <translation>J1/X</translation>
    </message>
    <message>
        <source>J2/Y</source>
        <translation>J2/Y</translation>
    </message>
    <message>
        <source>J3/Z</source>
        <translation>J3/Z</translation>
    </message>
    <message>
        <source>J4/RX</source>
        <translation>J4/RX</translation>
    </message>
    <message>
        <source>J5/RY</source>
        <translation>J5/RY</translation>
    </message>
    <message>
        <source>J6/RZ</source>
        <translation>J6/RZ</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Pause(second)</source>
        <translation>待機
(秒)</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>トリガー</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>値</translation>
    </message>
    <message>
        <source>Accessory</source>
        <translation>アクセサリ</translation>
    </message>
    <message>
        <source>AccessoryValue</source>
        <translation>アクセサリ値</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>スライダー</translation>
    </message>
    <message>
        <source>Conveyor</source>
        <translation>コンベア</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>MOVJ</source>
        <translation>MOVJ</translation>
    </message>
    <message>
        <source>MOVL</source>
        <translation>MOVL</translation>
    </message>
    <message>
        <source>JUMP</source>
        <translation>JUMP</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>座標モード</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>関節モード</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>相対位置</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>絶対位置</translation>
    </message>
    <message>
        <source>move value</source>
        <translation>移動量</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>running,can not add</source>
        <translation>実行中のため追加できません</translation>
    </message>
    <message>
        <source>running,can not del</source>
        <translation>実行中のため削除できません</translation>
    </message>
    <message>
        <source>running,can not operate</source>
        <translation>実行中のため操作できません</translation>
    </message>
    <message>
        <source>device is not compatible</source>
        <translation>デバイスに互換性がありません</translation>
    </message>
    <message>
        <source>version is not compatible</source>
        <translation>バージョンに互換性がありません</translation>
    </message>
    <message>
        <source>running,stop first</source>
        <translation>実行中です。先に停止してください</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Data Files(*.pmt)</source>
        <translation>データファイル(*.pmt)</translation>
    </message>
    <message>
        <source>The point file could not be written.</source>
        <translation>ポイントファイルを書き込めませんでした。</translation>
    </message>
    <message>
        <source>The G-code file could not be written.</source>
        <translation>Gコードファイルを書き込めませんでした。</translation>
    </message>
    <message>
        <source>Stopped before the end of the table: the G-code file %1 was not written.</source>
        <translation>表の最後まで進む前に停止しました: Gコードファイル %1 は書き込まれていません。</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>The undo history could not be loaded.</source>
        <translation>元に戻す履歴を読み込めませんでした。</translation>
    </message>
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
        <source>1-100</source>
        <translation>1-100</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>繰り返し</translation>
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
    <message>
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>上へ</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>下へ</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>元に戻す</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>やり直し</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>貼り付け</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>待機</translation>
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
        <source>Error</source>
        <translation>エラー</translation>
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
        <source>Invalid program name</source>
        <translation>無効なプログラム名</translation>
    </message>
    <message>
        <source>Lines of the file that could not be read and were skipped: %1</source>
        <translation>読み取れずにスキップしたファイルの行数: %1</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>ファイルを開けませんでした。</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB, the most a point file may be. It was not opened.</source>
        <translation>ファイルがポイントファイルの上限 %1 MB を超えています。開きませんでした。</translation>
    </message>
    <message>
        <source>The file holds more than %1 points, the most the table takes. It was not opened.</source>
        <translation>ファイルのポイント数が表の上限 %1 を超えています。開きませんでした。</translation>
    </message>
    <message>
        <source>The file is not a point file: it is not UTF-8 text. It was not opened.</source>
        <translation>ポイントファイルではありません（UTF-8 のテキストではありません）。開きませんでした。</translation>
    </message>
    <message>
        <source>The file ends in the middle of a line: it may be cut short. It was not opened.</source>
        <translation>ファイルが行の途中で終わっています。途中で切れている可能性があります。開きませんでした。</translation>
    </message>
    <message>
        <source>The file holds no line of a point file. It was not opened.</source>
        <translation>ファイルにポイントファイルの行がありません。開きませんでした。</translation>
    </message>
    <message>
        <source>The file keeps them: Save asks for a file name.</source>
        <translation>ファイルにはそれらの行が残ります。保存するとファイル名を尋ねます。</translation>
    </message>
    <message>
        <source>Lines whose values the table shows changed: %1 (%2). Line %3: %4.</source>
        <translation>表示で値が変わった行: %1 (%2)。%3 行目: %4。</translation>
    </message>
    <message>
        <source>The file keeps its values: Save asks for a file name.</source>
        <translation>ファイルの値はそのまま。保存時にファイル名を尋ねます。</translation>
    </message>
    <message>
        <source>The file keeps them and its values: Save asks for a file name.</source>
        <translation>ファイルの行も値も元のまま。保存時にファイル名を尋ねます。</translation>
    </message>
    <message>
        <source>%1 %2 shown as %3</source>
        <translation>%1 %2 は %3 と表示</translation>
    </message>
    <message>
        <source>%1 %2 left out</source>
        <translation>%1 %2 は省略</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(空)</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ミリ秒</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>待機</translation>
    </message>
    <message>
        <source>name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>trigger</source>
        <translation>トリガー</translation>
    </message>
    <message>
        <source>trigger value</source>
        <translation>トリガー値</translation>
    </message>
    <message>
        <source>accessory</source>
        <translation>アクセサリ</translation>
    </message>
    <message>
        <source>move kind</source>
        <translation>移動方式</translation>
    </message>
    <message>
        <source>move speed</source>
        <translation>移動速度</translation>
    </message>
    <message>
        <source>Lines whose values the table shows changed: %1 (%2).</source>
        <translation>表示で値が変わった行: %1 (%2)。</translation>
    </message>
</context>
</TS>
