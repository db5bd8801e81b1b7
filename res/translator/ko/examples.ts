<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>Block Handling: Suction Cups</source>
        <translation>블록 운반: 흡착컵</translation>
    </message>
    <message>
        <source>Use suction cups to move an object from position A to position B</source>
        <translation>흡착컵으로 물체를 위치 A에서 위치 B로 옮깁니다</translation>
    </message>
    <message>
        <source>Kelvra*1, Block*1, Air Pump Set*1</source>
        <translation>Kelvra*1, 블록*1, 에어 펌프 세트*1</translation>
    </message>
    <message>
        <source>Production Line: Calligraphy Writing</source>
        <translation>생산 라인: 서예 쓰기</translation>
    </message>
    <message>
        <source>Calligraphy writing using slide rails and robotic arms</source>
        <translation>슬라이드 레일과 로봇 팔로 서예를 씁니다</translation>
    </message>
    <message>
        <source>Kelvra*1, slide rail set*1, calligraphy set*1</source>
        <translation>Kelvra*1, 슬라이드 레일 세트*1, 서예 세트*1</translation>
    </message>
    <message>
        <source>Demo video</source>
        <translation>데모 영상</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Sample file does not exist</source>
        <translation>예제 파일이 존재하지 않습니다</translation>
    </message>
</context>
</TS>
