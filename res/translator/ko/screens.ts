<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>StartDialog</name>
    <message>
        <source>Now start using</source>
        <translation>사용 시작</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>No reminder</source>
        <translation>알림 없음</translation>
    </message>
    <message>
        <source>Quick start steps</source>
        <translation>빠른 시작 단계</translation>
    </message>
    <message>
        <source>Connect data cables and modules</source>
        <translation>데이터 케이블 및 모듈 연결</translation>
    </message>
    <message>
        <source>Connect the power supply</source>
        <translation>전원 공급 장치 연결</translation>
    </message>
    <message>
        <source>Install driver</source>
        <translation>설치 드라이버</translation>
    </message>
    <message>
        <source>IDC cable</source>
        <translation>IDC 케이블</translation>
    </message>
    <message>
        <source>USB cable</source>
        <translation>USB 케이블</translation>
    </message>
    <message>
        <source>Connect to the corresponding interface of the multi-function controller</source>
        <translation>다기능 컨트롤러의 해당 인터페이스에 연결</translation>
    </message>
    <message>
        <source>End tool</source>
        <translation>끝 도구</translation>
    </message>
    <message>
        <source>Connect to the robot C</source>
        <translation>로봇 C에 연결</translation>
    </message>
    <message>
        <source>Power supply</source>
        <translation>전원 공급 장치</translation>
    </message>
    <message>
        <source>Press the robot power D</source>
        <translation>로봇 전원 D를 누르십시오.</translation>
    </message>
    <message>
        <source>Download and install</source>
        <translation>다운로드 및 설치</translation>
    </message>
    <message>
        <source>ROVANA studio and CH340 drive</source>
        <translation>ROVANA studio 및 CH340 드라이브</translation>
    </message>
    <message>
        <source>Download link</source>
        <translation>다운로드 링크</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>재실행</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>언어 수정 후 프로그램 다시 시작해야 합니다. 지금 다시 시작하겠습니까?</translation>
    </message>
    <message>
        <source>Connect the robot arm and the multi-function controller AA`</source>
        <translation>로봇 팔과 다기능 컨트롤러 AA`를 연결합니다.</translation>
    </message>
    <message>
        <source>Connect multi-function controller and computer BB`</source>
        <translation>다기능 컨트롤러와 컴퓨터 BB 연결`</translation>
    </message>
</context>
<context>
    <name>AboutDialog</name>
    <message>
        <source>About</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>버전</translation>
    </message>
    <message>
        <source>Website</source>
        <translation>웹사이트</translation>
    </message>
</context>
<context>
    <name>AppVersionDialog</name>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫다</translation>
    </message>
    <message>
        <source>Current program version:</source>
        <translation>현재 프로그램 버 전:</translation>
    </message>
    <message>
        <source>Latest program version:</source>
        <translation>최신 프로그램 버 전:</translation>
    </message>
    <message>
        <source>Version check failed!</source>
        <translation>버 전 검사 실패!</translation>
    </message>
    <message>
        <source>The upgrade program failed to start!</source>
        <translation>업그레이드 프로그램 시작 실패!</translation>
    </message>
</context>
</TS>
