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
    <message>
        <source>%1 does not exist.</source>
        <translation>%1이(가) 없습니다.</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, a device or a socket); it was not opened.</source>
        <translation>%1은(는) 일반 파일이 아닙니다(파이프, 장치 또는 소켓). 열지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is a folder, not a file.</source>
        <translation>%1은(는) 파일이 아니라 폴더입니다.</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2</source>
        <translation>%1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 is empty.</source>
        <translation>%1이(가) 비어 있습니다.</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML: the reader stopped at line %2.</source>
        <translation>%1은(는) 올바른 형식의 XML이 아닙니다. %2번째 줄에서 읽기가 멈췄습니다.</translation>
    </message>
    <message>
        <source>%1 holds no XML element.</source>
        <translation>%1에 XML 요소가 없습니다.</translation>
    </message>
    <message>
        <source>%1 ends early, at line %2: what opens at line %3 is not closed, as in a file cut short.</source>
        <translation>%1 파일이 %2번째 줄에서 일찍 끝납니다. %3번째 줄에서 시작된 부분이 닫히지 않았습니다. 중간에 잘린 파일로 보입니다.</translation>
    </message>
    <message>
        <source>Run ./run.sh again: it puts the shipped settings file back where it is missing.</source>
        <translation>./run.sh를 다시 실행하십시오. 설정 파일이 없으면 함께 제공된 설정 파일을 다시 넣어 줍니다.</translation>
    </message>
    <message>
        <source>To start with the shipped settings, move it aside (rename it, for example) and run ./run.sh again: it puts the shipped settings file in its place. The program deletes nothing of yours.</source>
        <translation>함께 제공된 설정으로 시작하려면 이 파일을 다른 곳으로 옮기거나 이름을 바꾼 뒤 ./run.sh를 다시 실행하십시오. 그 자리에 함께 제공된 설정 파일이 놓입니다. 프로그램은 사용자의 파일을 삭제하지 않습니다.</translation>
    </message>
</context>
</TS>
