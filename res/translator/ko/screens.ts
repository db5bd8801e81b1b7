<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>StartDialog</name>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>The settings could not be saved, and the settings file was damaged: it holds neither the old settings nor the new ones whole.</source>
        <translation>설정을 저장할 수 없었고 설정 파일이 손상되었습니다. 이전 설정도 새 설정도 온전히 남아 있지 않습니다.</translation>
    </message>
    <message>
        <source>The settings could not be saved; the settings file keeps what it held before.</source>
        <translation>설정을 저장할 수 없습니다. 설정 파일은 이전 내용을 그대로 유지합니다.</translation>
    </message>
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
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Copyright (C) ROVANA. All rights reserved.</source>
        <translation>Copyright (C) ROVANA. 모든 권리 보유.</translation>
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
    <message>
        <source>Dialog</source>
        <translation>대화 상자</translation>
    </message>
</context>
<context>
    <name>XTopMainWidget</name>
    <message>
        <source>Skip all guide</source>
        <translation>가이드 모두 건너뛰기</translation>
    </message>
    <message>
        <source>Onboarding Guide</source>
        <translation>사용 안내</translation>
    </message>
    <message>
        <source>Home button</source>
        <translation>홈 버튼</translation>
    </message>
    <message>
        <source>Click</source>
        <translation>클릭</translation>
    </message>
    <message>
        <source>Quick return to the home page</source>
        <translation>홈 화면으로 빠르게 돌아갑니다</translation>
    </message>
    <message>
        <source>Navigation Bar</source>
        <translation>내비게이션 바</translation>
    </message>
    <message>
        <source>Click the icon to enter the function page</source>
        <translation>아이콘을 클릭하면 기능 페이지가 열립니다</translation>
    </message>
    <message>
        <source>Next step</source>
        <translation>다음 단계</translation>
    </message>
    <message>
        <source>&lt; Previous step</source>
        <translation>&lt; 이전 단계</translation>
    </message>
    <message>
        <source>Status Bar</source>
        <translation>상태 표시줄</translation>
    </message>
    <message>
        <source>View and change current status</source>
        <translation>현재 상태를 확인하고 바꿉니다</translation>
    </message>
    <message>
        <source>Motion control</source>
        <translation>모션 제어</translation>
    </message>
    <message>
        <source>Live Control Bar</source>
        <translation>실시간 제어 표시줄</translation>
    </message>
    <message>
        <source>Control the robot arm by clicking buttons or entering values</source>
        <translation>버튼을 클릭하거나 값을 입력해 로봇 팔을 제어합니다</translation>
    </message>
    <message>
        <source>End tool control</source>
        <translation>엔드 툴 제어</translation>
    </message>
    <message>
        <source>End tool Bar</source>
        <translation>엔드 툴 표시줄</translation>
    </message>
    <message>
        <source>Switch or customize the end tool and then control</source>
        <translation>엔드 툴을 바꾸거나 사용자 정의한 뒤 제어합니다</translation>
    </message>
    <message>
        <source>Do not remind again</source>
        <translation>다시 알리지 않음</translation>
    </message>
    <message>
        <source>End navigation</source>
        <translation>안내 종료</translation>
    </message>
    <message>
        <source>Information Bar</source>
        <translation>정보 표시줄</translation>
    </message>
    <message>
        <source>You can send instructions to the device, such as "$$","GCode", so as to complete operations such as movement, parameter setting, etc</source>
        <translation>장치에 "$$", "GCode" 같은 명령을 보내 이동, 매개변수 설정 등의 작업을 할 수 있습니다</translation>
    </message>
    <message>
        <source>Tooltip Bar</source>
        <translation>알림 표시줄</translation>
    </message>
    <message>
        <source>When there is an error in the equipment, you can know the status information of the robot arm. When there is a problem, you should check this column first.</source>
        <translation>장비에 오류가 생기면 여기에서 로봇 팔의 상태 정보를 확인할 수 있습니다. 문제가 생기면 먼저 이 칸을 확인하십시오.</translation>
    </message>
    <message>
        <source>Command control</source>
        <translation>명령 제어</translation>
    </message>
    <message>
        <source>Teach</source>
        <translation>티칭</translation>
    </message>
    <message>
        <source>Graphical programming</source>
        <translation>그래픽 프로그래밍</translation>
    </message>
    <message>
        <source>Drawing</source>
        <translation>드로잉</translation>
    </message>
    <message>
        <source>Python language control</source>
        <translation>Python 언어 제어</translation>
    </message>
    <message>
        <source>Gcode control</source>
        <translation>G코드 제어</translation>
    </message>
    <message>
        <source>Settings page</source>
        <translation>설정 페이지</translation>
    </message>
    <message>
        <source>Control mode</source>
        <translation>제어 모드</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>원점 복귀</translation>
    </message>
    <message>
        <source>Zero position</source>
        <translation>영점</translation>
    </message>
    <message>
        <source>Pause resume</source>
        <translation>일시 정지/계속</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>비상 정지</translation>
    </message>
    <message>
        <source>Switch between angle control mode and coordinate control mode</source>
        <translation>관절 제어 모드와 좌표 제어 모드를 전환합니다</translation>
    </message>
    <message>
        <source>The first use must be homing</source>
        <translation>처음 사용할 때는 반드시 원점 복귀를 하십시오</translation>
    </message>
    <message>
        <source>Return to original position</source>
        <translation>원래 위치로 돌아갑니다</translation>
    </message>
    <message>
        <source>Continue execution instruction before pause</source>
        <translation>일시 정지 전의 명령을 계속 실행합니다</translation>
    </message>
    <message>
        <source>Emergency stop the working manipulator</source>
        <translation>작동 중인 로봇 팔을 비상 정지합니다</translation>
    </message>
</context>
</TS>
