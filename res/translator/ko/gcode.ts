<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>GcodeWidget</name>
    <message>
        <source>Open</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>클리어</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>Multi function controller connection failed!</source>
        <translation>다기능 컨트롤러 연결 실패!</translation>
    </message>
    <message>
        <source>Warring</source>
        <translation>전쟁 수행</translation>
    </message>
</context>
</TS>
