<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ParamDialog</name>
    <message>
        <source>Sorry, There are no upgrade files</source>
        <translation>申し訳ありませんが、アップグレードファイルがありません</translation>
    </message>
    <message>
        <source>No devices available</source>
        <translation>使用できるデバイスがありません</translation>
    </message>
    <message>
        <source>Please disconnect the multi-function controller and then upgrade</source>
        <translation>多機能コントローラーを取り外してからアップグレードしてください</translation>
    </message>
    <message>
        <source>Upgrading, please wait</source>
        <translation>アップグレード中です。お待ちください</translation>
    </message>
    <message>
        <source>Upgrade program startup error!</source>
        <translation>アップグレードプログラムの起動エラー！</translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation>アップグレード中</translation>
    </message>
    <message>
        <source>Upgrade Complete</source>
        <translation>アップグレード完了</translation>
    </message>
    <message>
        <source>Error in upgrade process!</source>
        <translation>アップグレード中にエラーが発生しました！</translation>
    </message>
    <message>
        <source>The controller is not detected. Please check whether the controller is connected correctly.</source>
        <translation>コントローラーが検出されません。コントローラーが正しく接続されているか確認してください。</translation>
    </message>
    <message>
        <source>Saved successfully</source>
        <translation>保存しました</translation>
    </message>
    <message>
        <source>Apply successfully</source>
        <translation>適用しました</translation>
    </message>
    <message>
        <source>The virtual robot was not started: it cannot listen on this address or port. Enter an IP address (empty for 127.0.0.1, 0.0.0.0 for every interface).</source>
        <translation>仮想ロボットは起動していません：このアドレスまたはポートでは待ち受けできません。IP アドレスを入力してください（空欄は 127.0.0.1、0.0.0.0 はすべてのインターフェース）。</translation>
    </message>
    <message>
        <source>The port cannot be listened on yet; the virtual robot tries again every 3 seconds.</source>
        <translation>ポートはまだ待ち受けできません。仮想ロボットは 3 秒ごとに再試行します。</translation>
    </message>
    <message>
        <source>The flasher cannot read a file name holding &quot;:&quot;, and no copy of the file could be made. Rename the firmware file.</source>
        <translation>書き込みツールは「:」を含むファイル名を読めず、ファイルのコピーも作成できませんでした。ファームウェアファイルの名前を変更してください。</translation>
    </message>
    <message>
        <source>The flasher did not finish within %1 s and was stopped.</source>
        <translation>書き込みツールが %1 秒以内に終了しなかったため、停止しました。</translation>
    </message>
    <message>
        <source>The flasher did not write the whole file.</source>
        <translation>書き込みツールはファイル全体を書き込みませんでした。</translation>
    </message>
    <message>
        <source>The flasher ended with exit code %1.</source>
        <translation>書き込みツールは終了コード %1 で終了しました。</translation>
    </message>
    <message>
        <source>The flasher was stopped by the system.</source>
        <translation>書き込みツールはシステムによって停止されました。</translation>
    </message>
    <message>
        <source>Put the firmware file into %1: the newest file whose name ends in &quot;%2&quot; is written.</source>
        <translation>ファームウェアファイルを %1 に置いてください：名前が「%2」で終わるファイルのうち最新のものが書き込まれます。</translation>
    </message>
</context>
</TS>
