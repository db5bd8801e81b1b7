<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>engineermode</name>
    <message>
        <source>Send</source>
        <translation>送信</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>クリア</translation>
    </message>
    <message>
        <source>Palindrome of shielding position</source>
        <translation>位置応答を非表示</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>デバイスが接続されていません</translation>
    </message>
</context>
<context>
    <name>ControlBoxWidget</name>
    <message>
        <source>Multi function controller settings</source>
        <translation>多機能コントローラ設定</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>ソフトバージョン</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>ハードバージョン</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>Restore default settings</source>
        <translation>初期設定に戻す</translation>
    </message>
    <message>
        <source>Repeat operation</source>
        <translation>繰り返し運転</translation>
    </message>
    <message>
        <source>Power on reset</source>
        <translation>電源投入時リセット</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>File list</source>
        <translation>ファイル一覧</translation>
    </message>
    <message>
        <source>Executive document</source>
        <translation>ファイル実行</translation>
    </message>
    <message>
        <source>Repeat file</source>
        <translation>ファイル繰り返し</translation>
    </message>
    <message>
        <source>Communication mode</source>
        <translation>通信モード</translation>
    </message>
    <message>
        <source>Write file</source>
        <translation>ファイル書き込み</translation>
    </message>
    <message>
        <source>Read file</source>
        <translation>ファイル読み込み</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>ファイル削除</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>アドレス</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>ボーレート</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名前</translation>
    </message>
    <message>
        <source>Working mode</source>
        <translation>動作モード</translation>
    </message>
    <message>
        <source>Network mode</source>
        <translation>ネットワークモード</translation>
    </message>
    <message>
        <source>Network protocol</source>
        <translation>通信プロトコル</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>パスワード</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>ポート</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>サーバーアドレス</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>サーバー</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>クライアント</translation>
    </message>
    <message>
        <source>Read parameters</source>
        <translation>パラメータ読み込み</translation>
    </message>
    <message>
        <source>Write parameters</source>
        <translation>パラメータ書き込み</translation>
    </message>
    <message>
        <source>File read failed</source>
        <translation>ファイルの読み込みに失敗しました</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>GCode ファイル(*.gcode)</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>ファイルの保存に失敗しました</translation>
    </message>
    <message>
        <source>File content error</source>
        <translation>ファイル内容エラー</translation>
    </message>
    <message>
        <source>Read file finish</source>
        <translation>ファイル読み込み完了</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>ファイルを選択</translation>
    </message>
    <message>
        <source>Open file failed</source>
        <translation>ファイルを開けませんでした</translation>
    </message>
    <message>
        <source>Invalid program name</source>
        <translation>無効なプログラム名</translation>
    </message>
    <message>
        <source>Write file finish</source>
        <translation>ファイル書き込み完了</translation>
    </message>
    <message>
        <source>Write file failed</source>
        <translation>ファイルの書き込みに失敗しました</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>未送信</translation>
    </message>
</context>
</TS>
