<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>ParamDialog</name>
    <message>
        <source>Set</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>Basics</source>
        <translation>기본</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>컨트롤러</translation>
    </message>
    <message>
        <source>Manipulator</source>
        <translation>로봇 팔</translation>
    </message>
    <message>
        <source>Motor setting</source>
        <translation>모터 설정</translation>
    </message>
    <message>
        <source>Motion space</source>
        <translation>동작 범위</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>캘리브레이션</translation>
    </message>
    <message>
        <source>Virtual</source>
        <translation>가상</translation>
    </message>
    <message>
        <source>Onboarding Guide:</source>
        <translation>사용 안내:</translation>
    </message>
    <message>
        <source>Developer mode:</source>
        <translation>개발자 모드:</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>언어:</translation>
    </message>
    <message>
        <source>Packing Posture</source>
        <translation>포장 자세</translation>
    </message>
    <message>
        <source>Custom tool offset:</source>
        <translation>사용자 도구 오프셋:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>Z:</source>
        <translation>Z:</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Restore defaults</source>
        <translation>기본값 복원</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Update Firmware</source>
        <translation>펌웨어 업데이트</translation>
    </message>
    <message>
        <source>Manipulator firmware:</source>
        <translation>로봇 팔 펌웨어:</translation>
    </message>
    <message>
        <source>Multifunction controller firmware:</source>
        <translation>다기능 컨트롤러 펌웨어:</translation>
    </message>
    <message>
        <source>Power on reset:</source>
        <translation>전원 투입 시 리셋:</translation>
    </message>
    <message>
        <source>Communication mode:</source>
        <translation>통신 모드:</translation>
    </message>
    <message>
        <source>Baud rate:</source>
        <translation>보드레이트:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>주소:</translation>
    </message>
    <message>
        <source>Agreement:</source>
        <translation>프로토콜:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>이름:</translation>
    </message>
    <message>
        <source>Matching code:</source>
        <translation>페어링 코드:</translation>
    </message>
    <message>
        <source>Password:</source>
        <translation>비밀번호:</translation>
    </message>
    <message>
        <source>Trigger voltage:</source>
        <translation>트리거 전압:</translation>
    </message>
    <message>
        <source>Trigger File:</source>
        <translation>트리거 파일:</translation>
    </message>
    <message>
        <source>Reset angle:</source>
        <translation>리셋 각도:</translation>
    </message>
    <message>
        <source>Gate track height:</source>
        <translation>게이트 궤적 높이:</translation>
    </message>
    <message>
        <source>Whether to open palindrome:</source>
        <translation>위치 응답:</translation>
    </message>
    <message>
        <source>Workpiece offset:</source>
        <translation>공작물 오프셋:</translation>
    </message>
    <message>
        <source>Soft limit switch:</source>
        <translation>소프트 리밋 스위치:</translation>
    </message>
    <message>
        <source>Hard limit switch:</source>
        <translation>하드 리밋 스위치:</translation>
    </message>
    <message>
        <source>6th axis calibration:</source>
        <translation>6축 캘리브레이션:</translation>
    </message>
    <message>
        <source>Calibration mode:</source>
        <translation>캘리브레이션 모드:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>시작</translation>
    </message>
    <message>
        <source>Step size:</source>
        <translation>스텝 크기:</translation>
    </message>
    <message>
        <source>Enable IOA</source>
        <translation>IOA 사용</translation>
    </message>
    <message>
        <source>IP:</source>
        <translation>IP:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>포트:</translation>
    </message>
    <message>
        <source>ID:</source>
        <translation>ID:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>속도:</translation>
    </message>
    <message>
        <source>deg/s</source>
        <translation>도/초</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>적용</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>연결되지 않음</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>끄기</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>낮음</translation>
    </message>
    <message>
        <source>High</source>
        <translation>높음</translation>
    </message>
    <message>
        <source>current version:</source>
        <translation>현재 버전:</translation>
    </message>
    <message>
        <source>Reverse clock</source>
        <translation>반시계 방향</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>시계 방향</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>메시지</translation>
    </message>
    <message>
        <source>Please ensure that there are no obstacles around the robot</source>
        <translation>로봇 주변에 장애물이 없는지 확인하십시오</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>Switching the software version will automatically restart. Do you want to continue?</source>
        <translation>소프트웨어 버전을 전환하면 자동으로 다시 시작됩니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>질문</translation>
    </message>
    <message>
        <source>Do not modify parameters after opening.If you need to modify it, please follow the user manual of rovana studio.</source>
        <translation>켠 후에는 매개변수를 수정하지 마십시오. 수정이 필요하면 rovana studio 사용자 설명서를 따르십시오.</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>언어를 변경한 후에는 프로그램을 다시 시작해야 합니다. 지금 다시 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>1-axis zeroing direction:</source>
        <translation>1축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>2-axis zeroing direction:</source>
        <translation>2축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>3-axis zeroing direction:</source>
        <translation>3축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>4-axis zeroing direction:</source>
        <translation>4축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>5-axis zeroing direction:</source>
        <translation>5축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>6-axis zeroing direction:</source>
        <translation>6축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>7-axis zeroing direction:</source>
        <translation>7축 원점 복귀 방향:</translation>
    </message>
    <message>
        <source>1-axis motor pulse equivalent:</source>
        <translation>1축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>2-axis motor pulse equivalent:</source>
        <translation>2축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>3-axis motor pulse equivalent:</source>
        <translation>3축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>4-axis motor pulse equivalent:</source>
        <translation>4축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>5-axis motor pulse equivalent:</source>
        <translation>5축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>6-axis motor pulse equivalent:</source>
        <translation>6축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>7-axis motor pulse equivalent:</source>
        <translation>7축 모터 펄스 당량:</translation>
    </message>
    <message>
        <source>1-axis motor speed:</source>
        <translation>1축 모터 속도:</translation>
    </message>
    <message>
        <source>2-axis motor speed:</source>
        <translation>2축 모터 속도:</translation>
    </message>
    <message>
        <source>3-axis motor speed:</source>
        <translation>3축 모터 속도:</translation>
    </message>
    <message>
        <source>4-axis motor speed:</source>
        <translation>4축 모터 속도:</translation>
    </message>
    <message>
        <source>5-axis motor speed:</source>
        <translation>5축 모터 속도:</translation>
    </message>
    <message>
        <source>6-axis motor speed:</source>
        <translation>6축 모터 속도:</translation>
    </message>
    <message>
        <source>7-axis motor speed:</source>
        <translation>7축 모터 속도:</translation>
    </message>
    <message>
        <source>1-axis motor acceleration:</source>
        <translation>1축 모터 가속도:</translation>
    </message>
    <message>
        <source>2-axis motor acceleration:</source>
        <translation>2축 모터 가속도:</translation>
    </message>
    <message>
        <source>3-axis motor acceleration:</source>
        <translation>3축 모터 가속도:</translation>
    </message>
    <message>
        <source>4-axis motor acceleration:</source>
        <translation>4축 모터 가속도:</translation>
    </message>
    <message>
        <source>5-axis motor acceleration:</source>
        <translation>5축 모터 가속도:</translation>
    </message>
    <message>
        <source>6-axis motor acceleration:</source>
        <translation>6축 모터 가속도:</translation>
    </message>
    <message>
        <source>7-axis motor acceleration:</source>
        <translation>7축 모터 가속도:</translation>
    </message>
    <message>
        <source>1-axis maximum forward stroke:</source>
        <translation>1축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>2-axis maximum forward stroke:</source>
        <translation>2축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>3-axis maximum forward stroke:</source>
        <translation>3축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>4-axis maximum forward stroke:</source>
        <translation>4축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>5-axis maximum forward stroke:</source>
        <translation>5축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>6-axis maximum forward stroke:</source>
        <translation>6축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>7-axis maximum forward stroke:</source>
        <translation>7축 최대 정방향 행정:</translation>
    </message>
    <message>
        <source>1-axis aximum backward stroke:</source>
        <translation>1축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>2-axis aximum backward stroke:</source>
        <translation>2축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>3-axis aximum backward stroke:</source>
        <translation>3축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>4-axis aximum backward stroke:</source>
        <translation>4축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>5-axis aximum backward stroke:</source>
        <translation>5축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>6-axis aximum backward stroke:</source>
        <translation>6축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>7-axis aximum backward stroke:</source>
        <translation>7축 최대 역방향 행정:</translation>
    </message>
    <message>
        <source>1-axis calibration position:</source>
        <translation>1축 캘리브레이션 위치:</translation>
    </message>
    <message>
        <source>2-axis calibration position:</source>
        <translation>2축 캘리브레이션 위치:</translation>
    </message>
    <message>
        <source>3-axis calibration position:</source>
        <translation>3축 캘리브레이션 위치:</translation>
    </message>
    <message>
        <source>4-axis calibration position:</source>
        <translation>4축 캘리브레이션 위치:</translation>
    </message>
    <message>
        <source>5-axis calibration position:</source>
        <translation>5축 캘리브레이션 위치:</translation>
    </message>
    <message>
        <source>6-axis calibration position:</source>
        <translation>6축 캘리브레이션 위치:</translation>
    </message>
    <message>
        <source>Whether to calibrate the robot?(the posture of the robot will change after reset, so operate with caution)</source>
        <translation>로봇을 캘리브레이션하시겠습니까? (리셋 후 로봇의 자세가 바뀌므로 주의해서 조작하십시오)</translation>
    </message>
    <message>
        <source>How to calibrate?</source>
        <translation>캘리브레이션 방법</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
    </message>
    <message>
        <source>IOA and ROVANA</source>
        <translation>IOA 및 ROVANA</translation>
    </message>
    <message>
        <source>step/deg</source>
        <translation>스텝/도</translation>
    </message>
    <message>
        <source>deg/min</source>
        <translation>도/분</translation>
    </message>
    <message>
        <source>deg/sec^2</source>
        <translation>도/초^2</translation>
    </message>
    <message>
        <source>deg</source>
        <translation>도</translation>
    </message>
</context>
</TS>
