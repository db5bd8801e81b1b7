<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>StartDialog</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The settings could not be saved, and the settings file was damaged: it holds neither the old settings nor the new ones whole.</source>
        <translation>設定を保存できず、設定ファイルが損傷しました。以前の設定も新しい設定も完全には残っていません。</translation>
    </message>
    <message>
        <source>The settings could not be saved; the settings file keeps what it held before.</source>
        <translation>設定を保存できませんでした。設定ファイルは以前の内容のままです。</translation>
    </message>
    <message>
        <source>Now start using</source>
        <translation>今すぐ使用を開始</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>アップデートをチェック</translation>
    </message>
    <message>
        <source>No reminder</source>
        <translation>ノーリマインダー</translation>
    </message>
    <message>
        <source>Quick start steps</source>
        <translation>クイックスタート手順</translation>
    </message>
    <message>
        <source>Connect data cables and modules</source>
        <translation>データケーブルとモジュールを接続します</translation>
    </message>
    <message>
        <source>Connect the power supply</source>
        <translation>電源を接続します</translation>
    </message>
    <message>
        <source>Install driver</source>
        <translation>ドライバーをインストールする</translation>
    </message>
    <message>
        <source>IDC cable</source>
        <translation>IDCケーブル</translation>
    </message>
    <message>
        <source>USB cable</source>
        <translation>USBケーブル</translation>
    </message>
    <message>
        <source>Connect to the corresponding interface of the multi-function controller</source>
        <translation>多機能コントローラーの対応するインターフェースに接続します</translation>
    </message>
    <message>
        <source>End tool</source>
        <translation>終了ツール</translation>
    </message>
    <message>
        <source>Connect to the robot C</source>
        <translation>ロボットCに接続する</translation>
    </message>
    <message>
        <source>Power supply</source>
        <translation>電源</translation>
    </message>
    <message>
        <source>Press the robot power D</source>
        <translation>ロボットの電源Dを押す</translation>
    </message>
    <message>
        <source>Download and install</source>
        <translation>ダウンロードとインストール</translation>
    </message>
    <message>
        <source>ROVANA studio and CH340 drive</source>
        <translation>ROVANA studio と CH340ドライブ</translation>
    </message>
    <message>
        <source>Download link</source>
        <translation>ダウンロードリンク</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>あなたは、言語を変更した後にプログラムを再起動する必要があります。今すぐ再起動しますか？</translation>
    </message>
    <message>
        <source>Connect the robot arm and the multi-function controller AA`</source>
        <translation>ロボットアームと多機能コントローラAA`を接続します</translation>
    </message>
    <message>
        <source>Connect multi-function controller and computer BB`</source>
        <translation>多機能コントローラーとコンピューターBB`を接続する</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>アバウト</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>クローズ</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>バージョン</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>ウェブサイト</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Copyright (C) ROVANA. All rights reserved.</source>
        <translation>Copyright (C) ROVANA. 無断転載を禁じます。</translation>
    </message>
</context>
<context>
    <name>AppVersionDialog</name>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>クローズ</translation>
    </message>
    <message>
        <source>Current program version:</source>
        <translation>現在のプログラム版:</translation>
    </message>
    <message>
        <source>Latest program version:</source>
        <translation>最新のプログラムのバージョン</translation>
    </message>
    <message>
        <source>Version check failed!</source>
        <translation>バージョンチェックが失敗しました。</translation>
    </message>
    <message>
        <source>The upgrade program failed to start!</source>
        <translation>アップグレードプログラムが起動できませんでした！</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>ダイアログ</translation>
    </message>
</context>
<context>
    <name>XTopMainWidget</name>
    <message>
        <source>Skip all guide</source>
        <translation>ガイドをスキップ</translation>
    </message>
    <message>
        <source>Onboarding Guide</source>
        <translation>使用ガイド</translation>
    </message>
    <message>
        <source>Home button</source>
        <translation>ホームボタン</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>クリック</translation>
    </message>
    <message>
        <source>Quick return to the home page</source>
        <translation>ホーム画面にすばやく戻ります</translation>
    </message>
    <message>
        <source>Navigation Bar</source>
        <translation>ナビゲーションバー</translation>
    </message>
    <message>
        <source>Click the icon to enter the function page</source>
        <translation>アイコンをクリックして機能ページを開きます</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>&lt; Previous step</source>
        <translation>&lt; 前へ</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>ステータスバー</translation>
    </message>
    <message>
        <source>View and change current status</source>
        <translation>現在の状態を確認・変更します</translation>
    </message>
    <message>
        <source>Motion control</source>
        <translation>モーション制御</translation>
    </message>
    <message>
        <source>Live Control Bar</source>
        <translation>リアルタイム操作バー</translation>
    </message>
    <message>
        <source>Control the robot arm by clicking buttons or entering values</source>
        <translation>ボタンをクリックするか数値を入力して、ロボットアームを操作します</translation>
    </message>
    <message>
        <source>End tool control</source>
        <translation>エンドツール制御</translation>
    </message>
    <message>
        <source>End tool Bar</source>
        <translation>エンドツールバー</translation>
    </message>
    <message>
        <source>Switch or customize the end tool and then control</source>
        <translation>エンドツールを切り替えるかカスタマイズしてから操作します</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>今後表示しない</translation>
    </message>
    <message>
        <source>End navigation</source>
        <translation>ガイドを終了</translation>
    </message>
    <message>
        <source>Information Bar</source>
        <translation>情報バー</translation>
    </message>
    <message>
        <source>You can send instructions to the device, such as "$$","GCode", so as to complete operations such as movement, parameter setting, etc</source>
        <translation>デバイスに"$$"や"GCode"などの命令を送信して、移動やパラメータ設定などの操作を行えます</translation>
    </message>
    <message>
        <source>Tooltip Bar</source>
        <translation>メッセージバー</translation>
    </message>
    <message>
        <source>When there is an error in the equipment, you can know the status information of the robot arm. When there is a problem, you should check this column first.</source>
        <translation>機器にエラーが起きたとき、ここでロボットアームの状態を確認できます。問題が起きたときは、まずこの欄を確認してください。</translation>
    </message>
    <message>
        <source>Command control</source>
        <translation>コマンド操作</translation>
    </message>
    <message>
        <source>Teach</source>
        <translation>ティーチング</translation>
    </message>
    <message>
        <source>Graphical programming</source>
        <translation>グラフィカルプログラミング</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Python language control</source>
        <translation>Python 言語による操作</translation>
    </message>
    <message>
        <source>Gcode control</source>
        <translation>Gコードによる操作</translation>
    </message>
    <message>
        <source>Settings page</source>
        <translation>設定ページ</translation>
    </message>
    <message>
        <source>Control mode</source>
        <translation>操作モード</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>原点復帰</translation>
    </message>
    <message>
        <source>Zero position</source>
        <translation>ゼロ位置</translation>
    </message>
    <message>
        <source>Pause resume</source>
        <translation>一時停止・再開</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>非常停止</translation>
    </message>
    <message>
        <source>Switch between angle control mode and coordinate control mode</source>
        <translation>関節操作モードと座標操作モードを切り替えます</translation>
    </message>
    <message>
        <source>The first use must be homing</source>
        <translation>最初に使うときは必ず原点復帰してください</translation>
    </message>
    <message>
        <source>Return to original position</source>
        <translation>元の位置に戻ります</translation>
    </message>
    <message>
        <source>Continue execution instruction before pause</source>
        <translation>一時停止する前の命令の実行を続けます</translation>
    </message>
    <message>
        <source>Emergency stop the working manipulator</source>
        <translation>動作中のロボットアームを非常停止します</translation>
    </message>
</context>
</TS>
