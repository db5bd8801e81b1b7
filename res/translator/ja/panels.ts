<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>XmlPanel</name>
    <message>
        <source>MOTION CONTROL</source>
        <translation>モーション制御</translation>
    </message>
    <message>
        <source>END-EFFECTOR CTRL</source>
        <translation>エンドエフェクタ制御</translation>
    </message>
    <message>
        <source>Set Pen Height</source>
        <translation>ペンの高さを設定</translation>
    </message>
    <message>
        <source>Pen:</source>
        <translation>ペン:</translation>
    </message>
    <message>
        <source>Slider:</source>
        <translation>スライダー:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>ステップ:</translation>
    </message>
    <message>
        <source>GRAB</source>
        <translation>つかむ</translation>
    </message>
    <message>
        <source>BLOW</source>
        <translation>ブロー</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>SuctionCup</source>
        <translation>吸盤</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>グリッパー</translation>
    </message>
    <message>
        <source>BallGripper</source>
        <translation>ボールグリッパー</translation>
    </message>
    <message>
        <source>Three-finger soft gripper</source>
        <translation>3本指ソフトグリッパー</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>ホーム位置</translation>
    </message>
    <message>
        <source>All joints to 0</source>
        <translation>全関節を0へ</translation>
    </message>
    <message>
        <source>Home pose</source>
        <translation>ホーム姿勢</translation>
    </message>
    <message>
        <source>Pen height from Z</source>
        <translation>Zからペンの高さを設定</translation>
    </message>
    <message>
        <source>Pen height from the third pose field</source>
        <translation>3番目の姿勢フィールドからペンの高さを設定</translation>
    </message>
    <message>
        <source>Waiting for the arm to stand before the jog...</source>
        <translation>ジョグの前にアームの停止を待っています...</translation>
    </message>
    <message>
        <source>The jog was not sent: the arm did not report standing within %1 s.</source>
        <translation>ジョグは送信されませんでした: アームが %1 秒以内に停止を報告しませんでした。</translation>
    </message>
    <message>
        <source>The waiting jog was cancelled.</source>
        <translation>待機中のジョグを取り消しました。</translation>
    </message>
    <message>
        <source>The jog was not sent: the port closed.</source>
        <translation>ジョグは送信されませんでした: ポートが閉じられました。</translation>
    </message>
    <message>
        <source>The jog was not sent: no port is open.</source>
        <translation>ジョグは送信されませんでした: ポートが開いていません。</translation>
    </message>
    <message>
        <source>The jog was not sent: the port could not be written.</source>
        <translation>ジョグは送信されませんでした: ポートに書き込めませんでした。</translation>
    </message>
    <message>
        <source>The jog was not sent: STOP dropped it.</source>
        <translation>ジョグは送信されませんでした: STOP で破棄されました。</translation>
    </message>
    <message>
        <source>This press was not sent: an earlier jog is still waiting.</source>
        <translation>この操作は送信されませんでした: 前のジョグがまだ待機中です。</translation>
    </message>
    <message>
        <source>Waiting for the arm to end its stop before the jog...</source>
        <translation>ジョグの前に、アームが停止を終えるのを待っています...</translation>
    </message>
</context>
<context>
    <name>XmlControler</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Input value exceeds the limit of the field &quot;%1&quot;: %2 to %3. The field now holds %4; nothing was sent.</source>
        <translation>入力値がフィールド「%1」の制限 %2 ～ %3 を超えています。フィールドを %4 にしました。何も送信していません。</translation>
    </message>
</context>
<context>
    <name>ToolContorl</name>
    <message>
        <source>Type</source>
        <translation>タイプ</translation>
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
        <source>Custom</source>
        <translation>カスタム</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>ステップ</translation>
    </message>
    <message>
        <source>END-EFFECTOR CTRL</source>
        <translation>エンドエフェクタ制御</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Pneumatic Tool</source>
        <translation>空気圧ツール</translation>
    </message>
    <message>
        <source>Servo Gripper</source>
        <translation>サーボグリッパー</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation>制御</translation>
    </message>
    <message>
        <source>Inhale</source>
        <translation>吸引</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>ブロー</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>電源オフ</translation>
    </message>
    <message>
        <source>Tool coordinates</source>
        <translation>ツール座標</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>開く</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
</context>
<context>
    <name>MComboBoxWidget</name>
    <message>
        <source>SuctionCup</source>
        <translation>吸盤</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>グリッパー</translation>
    </message>
    <message>
        <source>BallGripper</source>
        <translation>ボールグリッパー</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>オン</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>ブロー</translation>
    </message>
</context>
<context>
    <name>FieldText</name>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>A field holds a line break or another control character, which the device would read as a further command. Nothing was sent; please correct the selected field.</source>
        <translation>フィールドに改行またはその他の制御文字が含まれています。デバイスはこれを別のコマンドとして読み取ります。何も送信していません。選択されたフィールドを修正してください。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; is empty. Nothing was sent; please enter a number in the selected field.</source>
        <translation>フィールド「%1」が空です。何も送信していません。選択されたフィールドに数値を入力してください。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a line break or another control character, which the device would read as a further command. Nothing was sent; please correct the selected field.</source>
        <translation>フィールド「%1」の改行などの制御文字はデバイスが別のコマンドとして読むため、何も送信していません。選択されたフィールドを修正してください。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds no whole number. Nothing was sent; please enter a whole number in the selected field.</source>
        <translation>フィールド「%1」の内容は整数ではありません。何も送信していません。選択されたフィールドに整数を入力してください。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds no number. Nothing was sent; please enter a number such as 12.5 in the selected field.</source>
        <translation>フィールド「%1」の内容は数値ではありません。何も送信していません。選択されたフィールドに 12.5 のような数値を入力してください。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a number of more than %2 characters, longer than the device reads. Nothing was sent; please correct the selected field.</source>
        <translation>フィールド「%1」の数値が %2 文字を超え、デバイスが読み取れません。何も送信していません。選択されたフィールドを修正してください。</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a number outside its range of %2 to %3. Nothing was sent; please correct the selected field.</source>
        <translation>フィールド「%1」の数値が範囲 %2 ～ %3 の外にあります。何も送信していません。選択されたフィールドを修正してください。</translation>
    </message>
</context>
</TS>
