<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>エラー</translation>
    </message>
    <message>
        <source>The software file is damaged, please reinstall the software</source>
        <translation>ソフトウェアのファイルが破損しています。ソフトウェアを再インストールしてください</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1 は存在しません。</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, a device or a socket); it was not opened.</source>
        <translation>%1 は通常のファイルではありません（パイプ、デバイスまたはソケットです）。開きませんでした。</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1 はファイルではなくフォルダーです。</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1 を読み込めません: %2</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1 は空です。</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML: the reader stopped at line %2.</source>
        <translation>%1 は正しい形式の XML ではありません。%2 行目で読み込みが止まりました。</translation>
    </message>
    <message>
        <source>%1 holds no XML element.</source>
        <translation>%1 には XML 要素がありません。</translation>
    </message>
    <message>
        <source>%1 ends early, at line %2: what opens at line %3 is not closed, as in a file cut short.</source>
        <translation>%1 は %2 行目で途中で終わっています。%3 行目で始まる部分が閉じられていません。途中で切れたファイルのようです。</translation>
    </message>
    <message>
        <source>Run ./run.sh again: it puts the shipped settings file back where it is missing.</source>
        <translation>./run.sh をもう一度実行してください。設定ファイルがなければ、同梱の設定ファイルを元に戻します。</translation>
    </message>
    <message>
        <source>To start with the shipped settings, move it aside (rename it, for example) and run ./run.sh again: it puts the shipped settings file in its place. The program deletes nothing of yours.</source>
        <translation>同梱の設定で起動するには、このファイルを別の場所に移すか名前を変えてから、./run.sh をもう一度実行してください。その場所に同梱の設定ファイルが置かれます。プログラムがあなたのファイルを削除することはありません。</translation>
    </message>
</context>
</TS>
