<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ScriptWnd</name>
    <message>
        <source>blockly code, python script to run</source>
        <translation>ブロックのコード: 実行する Python スクリプト</translation>
    </message>
    <message>
        <source>blockly code, single step python script</source>
        <translation>ブロックのコード: ステップ実行する Python スクリプト</translation>
    </message>
    <message>
        <source>Open file complete</source>
        <translation>ファイルを開きました</translation>
    </message>
    <message>
        <source>The script %1 is running, force end?</source>
        <translation>スクリプト「%1」が実行中です。強制終了しますか？</translation>
    </message>
    <message>
        <source>A script is running, force end?</source>
        <translation>スクリプトが実行中です。強制終了しますか？</translation>
    </message>
    <message>
        <source>Run Script</source>
        <translation>スクリプトの実行</translation>
    </message>
    <message>
        <source>The script has been modified. Do you want to save the script file?</source>
        <translation>スクリプトが変更されています。スクリプトファイルを保存しますか？</translation>
    </message>
    <message>
        <source>no script to run</source>
        <translation>実行するスクリプトがありません</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Python Script Files(*.py)</source>
        <translation>Python スクリプトファイル(*.py)</translation>
    </message>
    <message>
        <source>Unable to write the script file %1: %2</source>
        <translation>スクリプトファイル %1 を書き込めません: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
</context>
<context>
    <name>QScriptThread</name>
    <message>
        <source>%1 did not run to its end.</source>
        <translation>%1 は最後まで実行されませんでした。</translation>
    </message>
    <message>
        <source>program error</source>
        <translation>プログラムエラー</translation>
    </message>
    <message>
        <source>Error, unable to connect device!</source>
        <translation>エラー: デバイスに接続できません！</translation>
    </message>
    <message>
        <source>save GCode complete!</source>
        <translation>Gコードの保存が完了しました！</translation>
    </message>
    <message>
        <source>%1 done!</source>
        <translation>%1 完了！</translation>
    </message>
</context>
<context>
    <name>ScratchWidget</name>
    <message>
        <source>A build is still running: wait for its end.</source>
        <translation>ビルドはまだ実行中です。終了するまでお待ちください。</translation>
    </message>
    <message>
        <source>The Arduino tool did not finish within %1 s and was stopped.</source>
        <translation>Arduino ツールが %1 秒以内に終了しなかったため、停止しました。</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Build failed or upload failed</source>
        <translation>ビルドまたはアップロードに失敗しました</translation>
    </message>
    <message>
        <source>Sketch not found</source>
        <translation>スケッチが見つかりません</translation>
    </message>
    <message>
        <source>Invalid (argument for) commandline option</source>
        <translation>コマンドラインオプション（またはその引数）が無効です</translation>
    </message>
    <message>
        <source>Preference passed to --get-pref does not exist</source>
        <translation>--get-pref に渡された設定項目は存在しません</translation>
    </message>
    <message>
        <source>error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The system is missing necessary files!</source>
        <translation>システムに必要なファイルがありません！</translation>
    </message>
    <message>
        <source>Run error!</source>
        <translation>実行エラー！</translation>
    </message>
    <message>
        <source>Error, device cannot connect!</source>
        <translation>エラー: デバイスに接続できません！</translation>
    </message>
    <message>
        <source>File transfer failed</source>
        <translation>ファイルの転送に失敗しました</translation>
    </message>
    <message>
        <source>Running!</source>
        <translation>実行中です！</translation>
    </message>
    <message>
        <source>file open error</source>
        <translation>ファイルを開けません</translation>
    </message>
    <message>
        <source>Execute python failed!</source>
        <translation>Python の実行に失敗しました！</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save failed: %1</source>
        <translation>保存に失敗しました: %1</translation>
    </message>
    <message>
        <source>Finish save</source>
        <translation>保存が完了しました</translation>
    </message>
    <message>
        <source>error:</source>
        <translation>エラー:</translation>
    </message>
    <message>
        <source>Execution complete.</source>
        <translation>実行が完了しました。</translation>
    </message>
</context>
<context>
    <name>UserTextFileTexts</name>
    <message>
        <source>the file is damaged: it was rewritten in place, and its old text could not be read to be put back</source>
        <translation>ファイルが損傷しています: その場で書き換えられ、元に戻すための以前の内容を読み取れませんでした</translation>
    </message>
    <message>
        <source>the file is damaged: it was rewritten in place, and its old text could not be put back (%1)</source>
        <translation>ファイルが損傷しています: その場で書き換えられ、以前の内容を書き戻せませんでした（%1）</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>フォルダーです</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1 メガバイト</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 は存在しません。</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 を開けません: %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2, the most this page opens; it was not read.</source>
        <translation>%1 はこのページで開ける上限の %2 を超えているため、読み込みませんでした。</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds a NUL byte or is not UTF-8); it was not read.</source>
        <translation>%1 はテキストファイルではありません（NUL バイトを含むか、UTF-8 ではありません）。読み込みませんでした。</translation>
    </message>
    <message>
        <source>%1 could not be read whole: %2</source>
        <translation>%1 を最後まで読み込めませんでした: %2</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, a device or a socket); it was not opened.</source>
        <translation>%1 は通常のファイルではありません（パイプ、デバイスまたはソケットです）。開きませんでした。</translation>
    </message>
</context>
<context>
    <name>C2PythonInterface</name>
    <message>
        <source>The program ended: no port is open, so the device command was not sent.</source>
        <translation>プログラムは終了しました：ポートが開いていないため、デバイスへのコマンドは送信されませんでした。</translation>
    </message>
    <message>
        <source>The program ended: the device command could not be written.</source>
        <translation>プログラムは終了しました：デバイスへのコマンドを書き込めませんでした。</translation>
    </message>
    <message>
        <source>The program ended: the device refused &quot;%1&quot; and answered &quot;%2&quot;.</source>
        <translation>プログラムは終了しました：デバイスが「%1」を拒否し、「%2」と応答しました。</translation>
    </message>
    <message>
        <source>The program ended: the device answered &quot;%1&quot;.</source>
        <translation>プログラムは終了しました：デバイスが「%1」と応答しました。</translation>
    </message>
    <message>
        <source>The program ended: it was stopped.</source>
        <translation>プログラムは終了しました：停止されました。</translation>
    </message>
    <message>
        <source>The device command was not sent: the script calls the device too fast.</source>
        <translation>デバイスへのコマンドは送信されませんでした：スクリプトがデバイスを呼び出す間隔が短すぎます。</translation>
    </message>
    <message>
        <source>The program ended: the device did not answer its last line &quot;%1&quot; within %2 s.</source>
        <translation>プログラムは終了しました：デバイスが最後の行「%1」に %2 秒以内に応答しませんでした。</translation>
    </message>
    <message>
        <source>The program ended: the device command was not sent.</source>
        <translation>プログラムは終了しました：デバイスへのコマンドは送信されませんでした。</translation>
    </message>
    <message>
        <source>c funtions are called too fast to be called, pls check your script!</source>
        <translation>デバイス関数の呼び出しが速すぎます。スクリプトを確認してください！</translation>
    </message>
</context>
<context>
    <name>ScriptWaits</name>
    <message>
        <source>Waiting for the arm to answer the script&apos;s last line...</source>
        <translation>アームがスクリプトの最後の行に応答するのを待っています...</translation>
    </message>
</context>
<context>
    <name>ScriptReplies</name>
    <message>
        <source>The controller box did not accept the end of the download: the program it holds may not be whole.</source>
        <translation>コントローラーボックスがダウンロードの終了を受け付けませんでした。ボックス内のプログラムは完全でない可能性があります。</translation>
    </message>
</context>
<context>
    <name>RecordFileTexts</name>
    <message>
        <source>it is no longer the file the run emptied: another file was put in its place</source>
        <translation>実行開始時に空にしたファイルではなくなっています: 別のファイルがその場所に置かれました</translation>
    </message>
    <message>
        <source>it is no longer a regular file (a pipe, a device or a socket)</source>
        <translation>通常のファイルではなくなっています（パイプ、デバイス、またはソケット）</translation>
    </message>
    <message>
        <source>The line could not be recorded in %1: %2</source>
        <translation>行を %1 に記録できませんでした: %2</translation>
    </message>
</context>
</TS>
