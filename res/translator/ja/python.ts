<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>Pythonprogram</name>
    <message>
        <source>Save file failed</source>
        <translation>ファイルの保存に失敗しました</translation>
    </message>
    <message>
        <source>Pythonprogram</source>
        <translation>Pythonプログラム</translation>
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
        <source>Run</source>
        <translation>実行</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>#Please do not delete the above code</source>
        <translation>#上記のコードを削除しないでください</translation>
    </message>
    <message>
        <source>New file complete</source>
        <translation>新規ファイル作成完了</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Python Files(*.py)</source>
        <translation>Python ファイル(*.py)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Save content is empty</source>
        <translation>保存する内容が空です</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Can't open file</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Open file complete</source>
        <translation>ファイルを開きました</translation>
    </message>
    <message>
        <source>Save file complete</source>
        <translation>ファイルを保存しました</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>GCode ファイル(*.gcode)</translation>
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
        <translation>無効なプログラム名です：空、ドットで始まる名前、パス区切り文字・".."・空白・制御文字を含む名前は使えません。</translation>
    </message>
    <message>
        <source>Stop execution of Python.</source>
        <translation>Python の実行を停止します。</translation>
    </message>
    <message>
        <source>Serial connection error</source>
        <translation>シリアル接続エラー</translation>
    </message>
    <message>
        <source>Python Code is empty.</source>
        <translation>Python コードが空です。</translation>
    </message>
    <message>
        <source>The script was not run: %1 could not be written</source>
        <translation>スクリプトは実行されませんでした: %1 を書き込めませんでした</translation>
    </message>
    <message>
        <source>%1 has a line of more than %2 characters, the most the editor holds in one line; it was not opened.</source>
        <translation>%1 にはエディターが 1 行に扱える上限の %2 文字を超える行があるため、開きませんでした。</translation>
    </message>
    <message>
        <source>The device refused &quot;%1&quot;: %2</source>
        <translation>デバイスが「%1」を拒否しました: %2</translation>
    </message>
    <message>
        <source>Lines the device refused: %1</source>
        <translation>デバイスが拒否した行の数: %1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <translation>内部エラーです。</translation>
    </message>
</context>
<context>
    <name>XPythonThread</name>
    <message>
        <source>The download did not start: the device did not accept it.</source>
        <translation>ダウンロードを開始できませんでした: デバイスが受け付けませんでした。</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <translation>内部エラーです。</translation>
    </message>
    <message>
        <source>python script execution complete.</source>
        <translation>python スクリプトの実行が完了しました。</translation>
    </message>
    <message>
        <source>The script did not run to its end.</source>
        <translation>スクリプトは最後まで実行されませんでした。</translation>
    </message>
</context>
<context>
    <name>ScriptRunGuard</name>
    <message>
        <source>Another script is running. Stop it before starting a new one.</source>
        <translation>別のスクリプトが実行中です。新しいスクリプトを開始する前に停止してください。</translation>
    </message>
</context>
<context>
    <name>PythonCallBack</name>
    <message>
        <source>No port is open, so &quot;%1&quot; was not sent to the device.</source>
        <translation>ポートが開いていないため、「%1」はデバイスに送信されませんでした。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written to the device.</source>
        <translation>「%1」をデバイスに書き込めませんでした。</translation>
    </message>
    <message>
        <source>The arm did not answer the script&apos;s last line within %1 s, so whether it carried the line out is not known.</source>
        <translation>アームが %1 秒以内にスクリプトの最後の行に応答しなかったため、その行が実行されたかどうかは分かりません。</translation>
    </message>
    <message>
        <source>The script was stopped.</source>
        <translation>スクリプトは停止されました。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: no port is open.</source>
        <translation>カラーセンサーを読み取れませんでした: ポートが開いていません。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device refused &quot;%1&quot; and answered &quot;%2&quot;.</source>
        <translation>カラーセンサーを読み取れませんでした: デバイスが「%1」を拒否し、「%2」と応答しました。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device did not answer &quot;%1&quot; within %2 s.</source>
        <translation>カラーセンサーを読み取れませんでした: デバイスが %2 秒以内に「%1」に応答しませんでした。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device did not carry out &quot;%1&quot;.</source>
        <translation>カラーセンサーを読み取れませんでした: デバイスは「%1」を実行しませんでした。</translation>
    </message>
    <message>
        <source>The colour sensor was not read: &quot;%1&quot; could not be sent.</source>
        <translation>カラーセンサーを読み取れませんでした: 「%1」を送信できませんでした。</translation>
    </message>
</context>
<context>
    <name>PythonEngine</name>
    <message>
        <source>Python The running environment is not initialized!</source>
        <translation>Python の実行環境が初期化されていません！</translation>
    </message>
</context>
</TS>
