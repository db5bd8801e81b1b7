<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>QObject</name>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>The software file is damaged, please reinstall the software</source>
        <translation>소프트웨어 파일이 손상되었습니다. 소프트웨어를 다시 설치하십시오</translation>
    </message>
</context>
</TS>
