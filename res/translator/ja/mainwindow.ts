<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>MainWindow</name>
    <message>
        <source>HOME</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>コマンド</translation>
    </message>
    <message>
        <source>TEACHING</source>
        <translation>ティーチング</translation>
    </message>
    <message>
        <source>DRAWING</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>LOG</source>
        <translation>ログ</translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation>接続済み</translation>
    </message>
    <message>
        <source>UNCONNECTED</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>Com:</source>
        <translation>ポート:</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>デバイス</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>自動</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>関節モード</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>座標モード</translation>
    </message>
    <message>
        <source>HOMING</source>
        <translation>原点復帰</translation>
    </message>
    <message>
        <source>End Tools</source>
        <translation>ツール</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>スライダー</translation>
    </message>
    <message>
        <source>Robot+Slider</source>
        <translation>ロボット+スライダー</translation>
    </message>
    <message>
        <source>ZERO POS</source>
        <translation>ゼロ位置</translation>
    </message>
    <message>
        <source>PAUSE</source>
        <translation>一時停止</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>チュートリアル</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>サンプル</translation>
    </message>
    <message>
        <source>Go to the official website</source>
        <translation>公式サイトへ</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>更新を確認</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>資料</translation>
    </message>
    <message>
        <source>Teach programming</source>
        <translation>ティーチングプログラミング</translation>
    </message>
    <message>
        <source>Blockly programming</source>
        <translation>Blocklyプログラミング</translation>
    </message>
    <message>
        <source>More:</source>
        <translation>その他:</translation>
    </message>
    <message>
        <source>Multi-function controller</source>
        <translation>多機能コントローラー</translation>
    </message>
    <message>
        <source>End tool</source>
        <translation>エンドツール</translation>
    </message>
    <message>
        <source>More Introduction</source>
        <translation>詳しい紹介</translation>
    </message>
    <message>
        <source>Interface overview:</source>
        <translation>インターフェース概要:</translation>
    </message>
    <message>
        <source>Steering gear clamp</source>
        <translation>サーボグリッパー</translation>
    </message>
    <message>
        <source>Single head pneumatic suction cup</source>
        <translation>シングル空気吸着カップ</translation>
    </message>
    <message>
        <source>Double-head pneumatic suction cup</source>
        <translation>ダブル空気吸着カップ</translation>
    </message>
    <message>
        <source>Three-finger rubbing</source>
        <translation>三本指グリッパー</translation>
    </message>
    <message>
        <source>Pen tool</source>
        <translation>ペンツール</translation>
    </message>
    <message>
        <source>DIY tools</source>
        <translation>DIYツール</translation>
    </message>
    <message>
        <source>Connect our ROVANA Kelvary robotic arm to the computer through a multi-function controller; with multiple interfaces and communication methods, it can create unlimited possibilities</source>
        <translation>多機能コントローラーを介してROVANA Kelvaryロボットアームをコンピューターに接続します。多彩なインターフェースと通信方式で、無限の可能性を生み出します</translation>
    </message>
    <message>
        <source>Rovana robotic arm provides a variety of end tools, including rudder clamps, suction cups, rubbing and so on; you can customize your own unique tools</source>
        <translation>Rovanaロボットアームには、サーボグリッパー、吸着カップ、三本指グリッパーなど多彩なエンドツールがあります。独自のツールも作れます</translation>
    </message>
    <message>
        <source>The robot arm is controlled by a step-by-step recording method, which is similar to the programming method of an industrial robot arm; complex actions and cyclic actions can be programmed</source>
        <translation>ステップごとに記録する方法でロボットアームを制御します。産業用ロボットアームのプログラミング方法に近く、複雑な動作や繰り返し動作をプログラムできます</translation>
    </message>
    <message>
        <source>Based on the graphical programming interface of Google blockly, by dragging and dropping command blocks, you can create robot projects like a puzzle</source>
        <translation>Google Blocklyのグラフィカルプログラミング画面で、命令ブロックをドラッグ＆ドロップし、パズルのようにロボットのプロジェクトを作れます</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未接続</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>言語を変更した後はプログラムの再起動が必要です。今すぐ再起動しますか？</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>すべてのファイル(*.*)</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;PWM signal output interface-connect to [air pump] or [steering gear clamp]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;AD/IO communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;IO communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Expansion communication interface-connect to [IDC cable]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Seventh axis stepper motor interface-[Slide rail] or [Conveyor belt]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;The seventh axis reset switch interface-connect to [slide rail reset switch]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Power output interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Serial communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;RS485 communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;USB communication interface-connect to [USB cable]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;PWM信号出力インターフェース-[エアポンプ]または[サーボグリッパー]に接続&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;AD/IO通信インターフェース&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;IO通信インターフェース&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;拡張通信インターフェース-[IDCケーブル]に接続&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第7軸ステッピングモーターインターフェース-[スライドレール]または[コンベア]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第7軸リセットスイッチインターフェース-[スライドレールのリセットスイッチ]に接続&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;電源出力インターフェース&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;シリアル通信インターフェース&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;RS485通信インターフェース&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;USB通信インターフェース-[USBケーブル]に接続&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>制御ボックス</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>ロボット</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>脚本</source>
        <translation>スクリプト</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>The run mode was not switched: the arm did not get the line.</source>
        <translation>運転モードは切り替わりませんでした：ロボットアームにその行が届いていません。</translation>
    </message>
</context>
</TS>
