<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>ParamDialog</name>
    <message>
        <source>Set</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Basics</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>コントローラー</translation>
    </message>
    <message>
        <source>Manipulator</source>
        <translation>ロボットアーム</translation>
    </message>
    <message>
        <source>Motor setting</source>
        <translation>モーター設定</translation>
    </message>
    <message>
        <source>Motion space</source>
        <translation>動作範囲</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校正</translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation>仮想</translation>
    </message>
    <message>
        <source>Onboarding Guide:</source>
        <translation>使用ガイド:</translation>
    </message>
    <message>
        <source>Developer mode:</source>
        <translation>開発者モード:</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>言語:</translation>
    </message>
    <message>
        <source>Packing Posture</source>
        <translation>梱包姿勢</translation>
    </message>
    <message>
        <source>Custom tool offset:</source>
        <translation>カスタムツールオフセット:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>デフォルトに戻す</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>ファームウェア更新</translation>
    </message>
    <message>
        <source>Manipulator firmware:</source>
        <translation>アームのファームウェア:</translation>
    </message>
    <message>
        <source>Multifunction controller firmware:</source>
        <translation>多機能コントローラーのファームウェア:</translation>
    </message>
    <message>
        <source>Power on reset:</source>
        <translation>電源投入時リセット:</translation>
    </message>
    <message>
        <source>Communication mode:</source>
        <translation>通信モード:</translation>
    </message>
    <message>
        <source>Baud rate:</source>
        <translation>ボーレート:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>アドレス:</translation>
    </message>
    <message>
        <source>Agreement:</source>
        <translation>プロトコル:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名前:</translation>
    </message>
    <message>
        <source>Matching code:</source>
        <translation>ペアリングコード:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>パスワード:</translation>
    </message>
    <message>
        <source>Trigger voltage:</source>
        <translation>トリガー電圧:</translation>
    </message>
    <message>
        <source>Trigger File:</source>
        <translation>トリガーファイル:</translation>
    </message>
    <message>
        <source>Reset angle:</source>
        <translation>リセット角度:</translation>
    </message>
    <message>
        <source>Gate track height:</source>
        <translation>門型軌道の高さ:</translation>
    </message>
    <message>
        <source>Whether to open palindrome:</source>
        <translation>位置応答:</translation>
    </message>
    <message>
        <source>Workpiece offset:</source>
        <translation>ワークオフセット:</translation>
    </message>
    <message>
        <source>Soft limit switch:</source>
        <translation>ソフトリミットスイッチ:</translation>
    </message>
    <message>
        <source>Hard limit switch:</source>
        <translation>ハードリミットスイッチ:</translation>
    </message>
    <message>
        <source>6th axis calibration:</source>
        <translation>第6軸の校正:</translation>
    </message>
    <message>
        <source>Calibration mode:</source>
        <translation>校正モード:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>開始</translation>
    </message>
    <message>
        <source>Step size:</source>
        <translation>ステップ:</translation>
    </message>
    <message>
        <source>Enable IOA</source>
        <translation>IOAを有効にする</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>ポート:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>deg/s</source>
        <translation>度/秒</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>適用</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未接続</translation>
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
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>current version:</source>
        <translation>現在のバージョン:</translation>
    </message>
    <message>
        <source>Reverse clock</source>
        <translation>反時計回り</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>時計回り</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>メッセージ</translation>
    </message>
    <message>
        <source>Please ensure that there are no obstacles around the robot</source>
        <translation>ロボットの周りに障害物がないことを確認してください</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>Switching the software version will automatically restart. Do you want to continue?</source>
        <translation>ソフトウェアのバージョンを切り替えると自動的に再起動します。続行しますか？</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>確認</translation>
    </message>
    <message>
        <source>Do not modify parameters after opening.If you need to modify it, please follow the user manual of rovana studio.</source>
        <translation>有効にした後はパラメータを変更しないでください。変更が必要な場合は、rovana studioのユーザーマニュアルに従ってください。</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>言語を変更した後はプログラムを再起動する必要があります。今すぐ再起動しますか？</translation>
    </message>
    <message>
        <source>1-axis zeroing direction:</source>
        <translation>1軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>2-axis zeroing direction:</source>
        <translation>2軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>3-axis zeroing direction:</source>
        <translation>3軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>4-axis zeroing direction:</source>
        <translation>4軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>5-axis zeroing direction:</source>
        <translation>5軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>6-axis zeroing direction:</source>
        <translation>6軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>7-axis zeroing direction:</source>
        <translation>7軸の原点復帰方向:</translation>
    </message>
    <message>
        <source>1-axis motor pulse equivalent:</source>
        <translation>1軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>2-axis motor pulse equivalent:</source>
        <translation>2軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>3-axis motor pulse equivalent:</source>
        <translation>3軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>4-axis motor pulse equivalent:</source>
        <translation>4軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>5-axis motor pulse equivalent:</source>
        <translation>5軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>6-axis motor pulse equivalent:</source>
        <translation>6軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>7-axis motor pulse equivalent:</source>
        <translation>7軸モーターのパルス当量:</translation>
    </message>
    <message>
        <source>1-axis motor speed:</source>
        <translation>1軸モーター速度:</translation>
    </message>
    <message>
        <source>2-axis motor speed:</source>
        <translation>2軸モーター速度:</translation>
    </message>
    <message>
        <source>3-axis motor speed:</source>
        <translation>3軸モーター速度:</translation>
    </message>
    <message>
        <source>4-axis motor speed:</source>
        <translation>4軸モーター速度:</translation>
    </message>
    <message>
        <source>5-axis motor speed:</source>
        <translation>5軸モーター速度:</translation>
    </message>
    <message>
        <source>6-axis motor speed:</source>
        <translation>6軸モーター速度:</translation>
    </message>
    <message>
        <source>7-axis motor speed:</source>
        <translation>7軸モーター速度:</translation>
    </message>
    <message>
        <source>1-axis motor acceleration:</source>
        <translation>1軸モーター加速度:</translation>
    </message>
    <message>
        <source>2-axis motor acceleration:</source>
        <translation>2軸モーター加速度:</translation>
    </message>
    <message>
        <source>3-axis motor acceleration:</source>
        <translation>3軸モーター加速度:</translation>
    </message>
    <message>
        <source>4-axis motor acceleration:</source>
        <translation>4軸モーター加速度:</translation>
    </message>
    <message>
        <source>5-axis motor acceleration:</source>
        <translation>5軸モーター加速度:</translation>
    </message>
    <message>
        <source>6-axis motor acceleration:</source>
        <translation>6軸モーター加速度:</translation>
    </message>
    <message>
        <source>7-axis motor acceleration:</source>
        <translation>7軸モーター加速度:</translation>
    </message>
    <message>
        <source>1-axis maximum forward stroke:</source>
        <translation>1軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>2-axis maximum forward stroke:</source>
        <translation>2軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>3-axis maximum forward stroke:</source>
        <translation>3軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>4-axis maximum forward stroke:</source>
        <translation>4軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>5-axis maximum forward stroke:</source>
        <translation>5軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>6-axis maximum forward stroke:</source>
        <translation>6軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>7-axis maximum forward stroke:</source>
        <translation>7軸の最大正方向ストローク:</translation>
    </message>
    <message>
        <source>1-axis aximum backward stroke:</source>
        <translation>1軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>2-axis aximum backward stroke:</source>
        <translation>2軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>3-axis aximum backward stroke:</source>
        <translation>3軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>4-axis aximum backward stroke:</source>
        <translation>4軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>5-axis aximum backward stroke:</source>
        <translation>5軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>6-axis aximum backward stroke:</source>
        <translation>6軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>7-axis aximum backward stroke:</source>
        <translation>7軸の最大逆方向ストローク:</translation>
    </message>
    <message>
        <source>1-axis calibration position:</source>
        <translation>1軸の校正位置:</translation>
    </message>
    <message>
        <source>2-axis calibration position:</source>
        <translation>2軸の校正位置:</translation>
    </message>
    <message>
        <source>3-axis calibration position:</source>
        <translation>3軸の校正位置:</translation>
    </message>
    <message>
        <source>4-axis calibration position:</source>
        <translation>4軸の校正位置:</translation>
    </message>
    <message>
        <source>5-axis calibration position:</source>
        <translation>5軸の校正位置:</translation>
    </message>
    <message>
        <source>6-axis calibration position:</source>
        <translation>6軸の校正位置:</translation>
    </message>
    <message>
        <source>Whether to calibrate the robot?(the posture of the robot will change after reset, so operate with caution)</source>
        <translation>ロボットを校正しますか？（リセット後にロボットの姿勢が変わるため、慎重に操作してください）</translation>
    </message>
    <message>
        <source>How to calibrate?</source>
        <translation>校正の方法</translation>
    </message>
    <message>
        <source>None</source>
        <translation>なし</translation>
    </message>
    <message>
        <source>IOA and ROVANA</source>
        <translation>IOAとROVANA</translation>
    </message>
    <message>
        <source>step/deg</source>
        <translation>ステップ/度</translation>
    </message>
    <message>
        <source>deg/min</source>
        <translation>度/分</translation>
    </message>
    <message>
        <source>deg/sec^2</source>
        <translation>度/秒^2</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>度</translation>
    </message>
</context>
</TS>
