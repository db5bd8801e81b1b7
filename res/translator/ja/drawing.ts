<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>drawingpanel</name>
    <message>
        <source>New</source>
        <translation>新規</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>挿入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>編集</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>描画</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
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
        <source>Add</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>ステップ:</translation>
    </message>
    <message>
        <source>Set pen height</source>
        <translation>ペンの高さを設定</translation>
    </message>
    <message>
        <source>Pattern selection</source>
        <translation>図案の選択</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>Pen set</source>
        <translation>ペン設定</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直線</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>長方形</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Circular</source>
        <translation>円</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>楕円</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>ファイルを開く</translation>
    </message>
    <message>
        <source>Data Files(*.txt)</source>
        <translation>データファイル(*.txt)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>ファイルを保存</translation>
    </message>
    <message>
        <source>Draw Files(*.txt)</source>
        <translation>描画ファイル(*.txt)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>No machine connected</source>
        <translation>機器が接続されていません</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>画像ファイルを開く</translation>
    </message>
    <message>
        <source>Image Files(*.jpg *.png *.bmp *.svg);; JPEG Files(*.jpg);; PNG Files(*.png);; BMP Files(*.bmp);; SVG Files(*.svg)</source>
        <translation>画像ファイル(*.jpg *.png *.bmp *.svg);; JPEG ファイル(*.jpg);; PNG ファイル(*.png);; BMP ファイル(*.bmp);; SVG ファイル(*.svg)</translation>
    </message>
    <message>
        <source>The drawing stopped at point %1 of %2: the device answered &quot;%3&quot;.</source>
        <translation>描画は %2 点中 %1 点目で停止しました。デバイスの応答:「%3」。</translation>
    </message>
    <message>
        <source>Lines of the file that could not be read and were skipped: %1</source>
        <translation>読み取れずにスキップしたファイルの行数: %1</translation>
    </message>
</context>
<context>
    <name>GraphicsView</name>
    <message>
        <source>The drawing could not be saved to %1: %2</source>
        <translation>図面を %1 に保存できませんでした: %2</translation>
    </message>
    <message>
        <source>The drawing&apos;s G-code file could not be written: %1</source>
        <translation>描画の G コードファイルを書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>The drawing&apos;s SVG file could not be written: %1</source>
        <translation>描画の SVG ファイルを書き込めませんでした: %1</translation>
    </message>
    <message>
        <source>The drawing&apos;s SVG file %1 could not be read: %2</source>
        <translation>描画の SVG ファイル %1 を読み込めませんでした: %2</translation>
    </message>
    <message>
        <source>The drawing could not be traced; nothing was sent.</source>
        <translation>描画をトレースできませんでした。何も送信されていません。</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, the most this page inserts; it was not inserted.</source>
        <translation>%1 はこのページで挿入できる上限の %2 MB を超えているため、挿入しませんでした。</translation>
    </message>
    <message>
        <source>%1 was not inserted: no temporary folder for its tracing.</source>
        <translation>%1 を挿入できませんでした: トレース用の一時フォルダを作成できません。</translation>
    </message>
    <message>
        <source>%1 is not a picture this page can read: %2</source>
        <translation>%1 はこのページで読み込める画像ではありません: %2</translation>
    </message>
    <message>
        <source>%1 has %2 x %3 pixels, more than the %4 megapixels this page traces; it was not inserted.</source>
        <translation>%1 は %2 x %3 ピクセルで、このページでトレースできる %4 メガピクセルを超えているため、挿入しませんでした。</translation>
    </message>
    <message>
        <source>%1 is not a picture this page can read.</source>
        <translation>%1 はこのページで読み込める画像ではありません。</translation>
    </message>
    <message>
        <source>%1 could not be traced; it was not inserted.</source>
        <translation>%1 をトレースできなかったため、挿入しませんでした。</translation>
    </message>
    <message>
        <source>%1 is not an SVG file this page can read.</source>
        <translation>%1 はこのページで読み込める SVG ファイルではありません。</translation>
    </message>
</context>
</TS>
