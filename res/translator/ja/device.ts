<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>MainWindow</name>
    <message>
        <source>CONTINUE</source>
        <translation>再開</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Searching for devices</source>
        <translation>デバイスを検索しています</translation>
    </message>
    <message>
        <source>No devices available</source>
        <translation>使用できるデバイスがありません</translation>
    </message>
    <message>
        <source>The connected device cannot be used normally. Do you want to continue?</source>
        <translation>接続されたデバイスは正常に使用できません。続行しますか？</translation>
    </message>
    <message>
        <source>The currently connected device does not match the software version. You need to restart to automatically switch the software version</source>
        <translation>接続中のデバイスはソフトウェアのバージョンと一致しません。再起動してソフトウェアのバージョンを自動的に切り替える必要があります</translation>
    </message>
    <message>
        <source>Switching the software version will automatically restart. Do you want to continue?</source>
        <translation>ソフトウェアのバージョンを切り替えると自動的に再起動します。続行しますか？</translation>
    </message>
    <message>
        <source>Kelvary+Slider</source>
        <translation>Kelvary+スライダー</translation>
    </message>
    <message>
        <source>Check sent characters and resend</source>
        <translation>送信した文字を確認して再送信してください</translation>
    </message>
    <message>
        <source>The instruction contains unrecognized characters</source>
        <translation>命令に認識できない文字が含まれています</translation>
    </message>
    <message>
        <source>The instruction is missing a number or the number value cannot be recognized</source>
        <translation>命令に数値がないか、数値を認識できません</translation>
    </message>
    <message>
        <source>Undefined instruction format</source>
        <translation>未定義の命令形式です</translation>
    </message>
    <message>
        <source>Some instruction parameters are not allowed to be less than 0</source>
        <translation>一部の命令パラメータは0未満にできません</translation>
    </message>
    <message>
        <source>The executed instruction is not allowed to be disabled</source>
        <translation>実行した命令は無効にできません</translation>
    </message>
    <message>
        <source>Check the corresponding functional parameters of the mechanical arm and reset</source>
        <translation>ロボットアームの該当する機能パラメータを確認して設定し直してください</translation>
    </message>
    <message>
        <source>Step pulse time of cannot be less than 3</source>
        <translation>ステップパルス時間は3未満にできません</translation>
    </message>
    <message>
        <source>Failed to load the mechanical arm parameters in EEPROM during startup, use the default parameter values</source>
        <translation>起動時にEEPROMのロボットアームパラメータを読み込めませんでした。既定のパラメータ値を使用します</translation>
    </message>
    <message>
        <source>The robot arm is busy and cannot respond to the newly received command</source>
        <translation>ロボットアームは動作中のため、新しく受信した命令に応答できません</translation>
    </message>
    <message>
        <source>Wait for the movement of the mechanical arm to stop before sending a new command</source>
        <translation>ロボットアームの動作が止まってから新しい命令を送信してください</translation>
    </message>
    <message>
        <source>The mechanical arm is in alarm locking state and cannot move</source>
        <translation>ロボットアームはアラームロック状態のため動けません</translation>
    </message>
    <message>
        <source>Send $h command back to zero</source>
        <translation>$hコマンドを送信して原点に戻してください</translation>
    </message>
    <message>
        <source>Zero return is not enabled</source>
        <translation>原点復帰が有効になっていません</translation>
    </message>
    <message>
        <source>After sending $22=1 (enabling zero return function), send $20=1 (enabling soft limit)</source>
        <translation>$22=1（原点復帰機能を有効化）を送信した後、$20=1（ソフトリミットを有効化）を送信してください</translation>
    </message>
    <message>
        <source>The instruction exceeds the maximum byte length that can be stored (the maximum byte length is 70)</source>
        <translation>命令が保存できる最大バイト長を超えています（最大バイト長は70）</translation>
    </message>
    <message>
        <source>G code instruction conflict</source>
        <translation>Gコード命令が競合しています</translation>
    </message>
    <message>
        <source>Unsupported G code instruction</source>
        <translation>サポートされていないGコード命令です</translation>
    </message>
    <message>
        <source>Motion speed not defined</source>
        <translation>移動速度が定義されていません</translation>
    </message>
    <message>
        <source>Door trajectory must be in Cartesian mode</source>
        <translation>門型軌跡は直交座標モードで行う必要があります</translation>
    </message>
    <message>
        <source>Arc drawing must be done in Cartesian mode</source>
        <translation>円弧の描画は直交座標モードで行う必要があります</translation>
    </message>
    <message>
        <source>Arc radius error</source>
        <translation>円弧の半径が正しくありません</translation>
    </message>
    <message>
        <source>The distance between the start point and the end point should be less than or equal to 2 times of the set arc radius value (arc diameter). Modify the parameters and resend</source>
        <translation>始点と終点の距離は設定した円弧半径の2倍（円弧の直径）以下にしてください。パラメータを修正して再送信してください</translation>
    </message>
    <message>
        <source>The ijk parameter of the specified arc drawing is incorrect</source>
        <translation>指定した円弧描画のijkパラメータが正しくありません</translation>
    </message>
    <message>
        <source>The given location is outside the work area</source>
        <translation>指定した位置は作業範囲外です</translation>
    </message>
    <message>
        <source>Send correct position parameters</source>
        <translation>正しい位置パラメータを送信してください</translation>
    </message>
    <message>
        <source>Discard an instruction</source>
        <translation>命令を1つ破棄しました</translation>
    </message>
    <message>
        <source>It does not affect the use of the mechanical arm. To eliminate it, please set $44=0</source>
        <translation>ロボットアームの使用には影響しません。表示しないようにするには$44=0を設定してください</translation>
    </message>
    <message>
        <source>Hardware limit alarm</source>
        <translation>ハードウェアリミットアラーム</translation>
    </message>
    <message>
        <source>Restart the mechanical arm or Contact after-sales service</source>
        <translation>ロボットアームを再起動するか、アフターサービスにお問い合わせください</translation>
    </message>
    <message>
        <source>Software limit alarm</source>
        <translation>ソフトウェアリミットアラーム</translation>
    </message>
    <message>
        <source>Rotate the axis in the opposite direction</source>
        <translation>軸を逆方向に回してください</translation>
    </message>
    <message>
        <source>The mechanical arm is in motion and stops unexpectedly</source>
        <translation>ロボットアームが動作中に予期せず停止しました</translation>
    </message>
    <message>
        <source>Unexpected failure of reset action</source>
        <translation>原点復帰動作が予期せず失敗しました</translation>
    </message>
    <message>
        <source>Motor or sensor fault</source>
        <translation>モーターまたはセンサーの故障</translation>
    </message>
    <message>
        <source>Alarm that the shaft cannot move after power on and is in locked state</source>
        <translation>電源投入後に軸が動かずロック状態にあるアラーム</translation>
    </message>
    <message>
        <source>Send $h zero return command or M50 unlock command</source>
        <translation>$h原点復帰コマンドまたはM50ロック解除コマンドを送信してください</translation>
    </message>
    <message>
        <source>serial settings changed,reconnecting(%1,%2)...</source>
        <translation>シリアル設定が変更されました。再接続しています(%1,%2)...</translation>
    </message>
</context>
<context>
    <name>ErrorLogDialog</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>レベル</translation>
    </message>
    <message>
        <source>ErrorCode</source>
        <translation>エラーコード</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>種類</translation>
    </message>
    <message>
        <source>Explain</source>
        <translation>説明</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>対処方法</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>すべて選択</translation>
    </message>
    <message>
        <source>Select Invert</source>
        <translation>選択を反転</translation>
    </message>
    <message>
        <source>Clear alarm</source>
        <translation>アラームを消去</translation>
    </message>
    <message>
        <source>Fault Code Manual</source>
        <translation>故障コードマニュアル</translation>
    </message>
</context>
<context>
    <name>HomingWaiting</name>
    <message>
        <source>Careful</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>The device is returning to zero!Please do not touch the equipment!
In case of special circumstances, click the emergency stop button to terminate the equipment operation.</source>
        <translation>デバイスは原点に戻っています！機器に触れないでください！
特別な事情がある場合は、非常停止ボタンをクリックして機器の動作を終了してください。</translation>
    </message>
    <message>
        <source>Problems occur homing</source>
        <translation>原点復帰で問題が起きたとき</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>非常停止</translation>
    </message>
</context>
<context>
    <name>OperateTip</name>
    <message>
        <source>Careful</source>
        <translation>注意</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>原点復帰</translation>
    </message>
    <message>
        <source>When the mechanical arm is in the locked state, it can continue to move only after homing.
A protection mechanism for the mechanical arm when locked.</source>
        <translation>ロボットアームがロック状態のときは、原点復帰の後でなければ動作を続けられません。
ロック時のロボットアームの保護機能です。</translation>
    </message>
    <message>
        <source>What is Homing</source>
        <translation>原点復帰とは</translation>
    </message>
</context>
<context>
    <name>QArm</name>
    <message>
        <source>SuctionCup</source>
        <translation>吸盤</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>グリッパー</translation>
    </message>
    <message>
        <source>On</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>ブロー</translation>
    </message>
</context>
<context>
    <name>OwedAnswers</name>
    <message>
        <source>Waiting for the arm to answer the stopped program&apos;s last line...</source>
        <translation>ロボットアームが停止したプログラムの最後の行に応答するのを待っています...</translation>
    </message>
    <message>
        <source>The arm has not answered the stopped program&apos;s last line, so the program did not start. Press STOP, or reconnect the arm, then start again.</source>
        <translation>ロボットアームが停止したプログラムの最後の行に応答していないため、プログラムは開始されませんでした。STOP を押すか、ロボットアームを再接続してから、もう一度開始してください。</translation>
    </message>
    <message>
        <source>The program ended: the port was closed.</source>
        <translation>プログラムは終了しました：ポートが閉じられました。</translation>
    </message>
    <message>
        <source>The program ended: the connection to the device was lost.</source>
        <translation>プログラムは終了しました：デバイスとの接続が失われました。</translation>
    </message>
    <message>
        <source>The program ended: the port was opened again.</source>
        <translation>プログラムは終了しました：ポートが開き直されました。</translation>
    </message>
    <message>
        <source>The program ended: another port was chosen.</source>
        <translation>プログラムは終了しました：別のポートが選択されました。</translation>
    </message>
    <message>
        <source>The program ended: the device restarted.</source>
        <translation>プログラムは終了しました：デバイスが再起動しました。</translation>
    </message>
    <message>
        <source>Waiting for the arm to answer a line sent before this program (from the console, a jog or homing)...</source>
        <translation>このプログラムより前に送られた行（コンソール、ジョグ、原点復帰から）にロボットアームが応答するのを待っています...</translation>
    </message>
    <message>
        <source>The arm has not answered a line sent before this program (from the console, a jog or homing), so the program did not start. Press STOP, or reconnect the arm, then start again.</source>
        <translation>このプログラムより前に送られた行（コンソール、ジョグ、原点復帰から）にロボットアームが応答していないため、プログラムは開始されませんでした。STOP を押すか、ロボットアームを再接続してから、もう一度開始してください。</translation>
    </message>
</context>
</TS>
