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
        <source>Nothing was downloaded: no G-code file is open. Open one first.</source>
        <translation>아무것도 다운로드하지 않았습니다: 열린 G 코드 파일이 없습니다. 먼저 파일을 여십시오.</translation>
    </message>
    <message>
        <source>Warring</source>
        <translation>전쟁 수행</translation>
    </message>
    <message>
        <source>Ready to read file</source>
        <translation>파일 읽기 준비 중</translation>
    </message>
    <message>
        <source>File does not exist</source>
        <translation>파일이 존재하지 않습니다</translation>
    </message>
    <message>
        <source>File open failed</source>
        <translation>파일 열기 실패</translation>
    </message>
    <message>
        <source>File read finish</source>
        <translation>파일 읽기 완료</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>G코드 파일(*.gcode)</translation>
    </message>
    <message>
        <source>The file has more than %1 lines, the most this page lists; it was not read.</source>
        <translation>파일의 줄 수가 이 페이지에서 표시할 수 있는 최대값인 %1줄을 넘어 읽지 않았습니다.</translation>
    </message>
    <message>
        <source>Listing the file's lines...</source>
        <translation>파일의 줄을 목록에 추가하는 중...</translation>
    </message>
</context>
</TS>
