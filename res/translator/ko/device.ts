<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>CONTINUE</source>
        <translation>계속</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>질문</translation>
    </message>
    <message>
        <source>Searching for devices</source>
        <translation>장치를 검색하는 중</translation>
    </message>
    <message>
        <source>No devices available</source>
        <translation>사용 가능한 장치가 없습니다</translation>
    </message>
    <message>
        <source>The connected device cannot be used normally. Do you want to continue?</source>
        <translation>연결된 장치를 정상적으로 사용할 수 없습니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>The currently connected device does not match the software version. You need to restart to automatically switch the software version</source>
        <translation>현재 연결된 장치가 소프트웨어 버전과 맞지 않습니다. 소프트웨어 버전을 자동으로 전환하려면 다시 시작해야 합니다</translation>
    </message>
    <message>
        <source>Switching the software version will automatically restart. Do you want to continue?</source>
        <translation>소프트웨어 버전을 전환하면 자동으로 다시 시작됩니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Kelvary+Slider</source>
        <translation>Kelvary+슬라이더</translation>
    </message>
    <message>
        <source>Check sent characters and resend</source>
        <translation>보낸 문자를 확인하고 다시 보내십시오</translation>
    </message>
    <message>
        <source>The instruction contains unrecognized characters</source>
        <translation>명령에 인식할 수 없는 문자가 있습니다</translation>
    </message>
    <message>
        <source>The instruction is missing a number or the number value cannot be recognized</source>
        <translation>명령에 숫자가 없거나 숫자 값을 인식할 수 없습니다</translation>
    </message>
    <message>
        <source>Undefined instruction format</source>
        <translation>정의되지 않은 명령 형식입니다</translation>
    </message>
    <message>
        <source>Some instruction parameters are not allowed to be less than 0</source>
        <translation>일부 명령 매개변수는 0보다 작을 수 없습니다</translation>
    </message>
    <message>
        <source>The executed instruction is not allowed to be disabled</source>
        <translation>실행한 명령은 비활성화할 수 없습니다</translation>
    </message>
    <message>
        <source>Check the corresponding functional parameters of the mechanical arm and reset</source>
        <translation>로봇 팔의 해당 기능 매개변수를 확인하고 다시 설정하십시오</translation>
    </message>
    <message>
        <source>Step pulse time of cannot be less than 3</source>
        <translation>스텝 펄스 시간은 3보다 작을 수 없습니다</translation>
    </message>
    <message>
        <source>Failed to load the mechanical arm parameters in EEPROM during startup, use the default parameter values</source>
        <translation>시작할 때 EEPROM의 로봇 팔 매개변수를 불러오지 못해 기본 매개변수 값을 사용합니다</translation>
    </message>
    <message>
        <source>The robot arm is busy and cannot respond to the newly received command</source>
        <translation>로봇 팔이 작업 중이어서 새로 받은 명령에 응답할 수 없습니다</translation>
    </message>
    <message>
        <source>Wait for the movement of the mechanical arm to stop before sending a new command</source>
        <translation>로봇 팔의 움직임이 멈춘 뒤 새 명령을 보내십시오</translation>
    </message>
    <message>
        <source>The mechanical arm is in alarm locking state and cannot move</source>
        <translation>로봇 팔이 경보 잠금 상태여서 움직일 수 없습니다</translation>
    </message>
    <message>
        <source>Send $h command back to zero</source>
        <translation>$h 명령을 보내 원점으로 복귀하십시오</translation>
    </message>
    <message>
        <source>Zero return is not enabled</source>
        <translation>원점 복귀가 활성화되어 있지 않습니다</translation>
    </message>
    <message>
        <source>After sending $22=1 (enabling zero return function), send $20=1 (enabling soft limit)</source>
        <translation>$22=1(원점 복귀 기능 활성화)을 보낸 뒤 $20=1(소프트 리밋 활성화)을 보내십시오</translation>
    </message>
    <message>
        <source>The instruction exceeds the maximum byte length that can be stored (the maximum byte length is 70)</source>
        <translation>명령이 저장할 수 있는 최대 바이트 길이를 넘었습니다(최대 바이트 길이는 70)</translation>
    </message>
    <message>
        <source>G code instruction conflict</source>
        <translation>G 코드 명령이 충돌합니다</translation>
    </message>
    <message>
        <source>Unsupported G code instruction</source>
        <translation>지원하지 않는 G 코드 명령입니다</translation>
    </message>
    <message>
        <source>Motion speed not defined</source>
        <translation>이동 속도가 정의되지 않았습니다</translation>
    </message>
    <message>
        <source>Door trajectory must be in Cartesian mode</source>
        <translation>문형 궤적은 직교 좌표 모드에서 해야 합니다</translation>
    </message>
    <message>
        <source>Arc drawing must be done in Cartesian mode</source>
        <translation>원호 그리기는 직교 좌표 모드에서 해야 합니다</translation>
    </message>
    <message>
        <source>Arc radius error</source>
        <translation>원호 반지름 오류</translation>
    </message>
    <message>
        <source>The distance between the start point and the end point should be less than or equal to 2 times of the set arc radius value (arc diameter). Modify the parameters and resend</source>
        <translation>시작점과 끝점 사이의 거리는 설정한 원호 반지름의 2배(원호 지름) 이하여야 합니다. 매개변수를 고쳐 다시 보내십시오</translation>
    </message>
    <message>
        <source>The ijk parameter of the specified arc drawing is incorrect</source>
        <translation>지정한 원호 그리기의 ijk 매개변수가 올바르지 않습니다</translation>
    </message>
    <message>
        <source>The given location is outside the work area</source>
        <translation>지정한 위치가 작업 영역 밖입니다</translation>
    </message>
    <message>
        <source>Send correct position parameters</source>
        <translation>올바른 위치 매개변수를 보내십시오</translation>
    </message>
    <message>
        <source>Discard an instruction</source>
        <translation>명령 하나를 버렸습니다</translation>
    </message>
    <message>
        <source>It does not affect the use of the mechanical arm. To eliminate it, please set $44=0</source>
        <translation>로봇 팔 사용에는 영향이 없습니다. 없애려면 $44=0으로 설정하십시오</translation>
    </message>
    <message>
        <source>Hardware limit alarm</source>
        <translation>하드웨어 리밋 경보</translation>
    </message>
    <message>
        <source>Restart the mechanical arm or Contact after-sales service</source>
        <translation>로봇 팔을 다시 시작하거나 애프터서비스에 문의하십시오</translation>
    </message>
    <message>
        <source>Software limit alarm</source>
        <translation>소프트웨어 리밋 경보</translation>
    </message>
    <message>
        <source>Rotate the axis in the opposite direction</source>
        <translation>축을 반대 방향으로 돌리십시오</translation>
    </message>
    <message>
        <source>The mechanical arm is in motion and stops unexpectedly</source>
        <translation>로봇 팔이 움직이는 중에 예기치 않게 멈췄습니다</translation>
    </message>
    <message>
        <source>Unexpected failure of reset action</source>
        <translation>원점 복귀 동작이 예기치 않게 실패했습니다</translation>
    </message>
    <message>
        <source>Motor or sensor fault</source>
        <translation>모터 또는 센서 고장</translation>
    </message>
    <message>
        <source>Alarm that the shaft cannot move after power on and is in locked state</source>
        <translation>전원을 켠 뒤 축이 움직이지 못하고 잠금 상태인 경보</translation>
    </message>
    <message>
        <source>Send $h zero return command or M50 unlock command</source>
        <translation>$h 원점 복귀 명령 또는 M50 잠금 해제 명령을 보내십시오</translation>
    </message>
    <message>
        <source>serial settings changed,reconnecting(%1,%2)...</source>
        <translation>시리얼 설정이 변경되어 다시 연결하는 중입니다(%1,%2)...</translation>
    </message>
</context>
<context>
    <name>ErrorLogDialog</name>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Grade</source>
        <translation>등급</translation>
    </message>
    <message>
        <source>ErrorCode</source>
        <translation>오류 코드</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>유형</translation>
    </message>
    <message>
        <source>Explain</source>
        <translation>설명</translation>
    </message>
    <message>
        <source>Solution</source>
        <translation>해결 방법</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>모두 선택</translation>
    </message>
    <message>
        <source>Select Invert</source>
        <translation>선택 반전</translation>
    </message>
    <message>
        <source>Clear alarm</source>
        <translation>경보 지우기</translation>
    </message>
    <message>
        <source>Fault Code Manual</source>
        <translation>고장 코드 설명서</translation>
    </message>
</context>
<context>
    <name>HomingWaiting</name>
    <message>
        <source>Careful</source>
        <translation>주의</translation>
    </message>
    <message>
        <source>The device is returning to zero!Please do not touch the equipment!
In case of special circumstances, click the emergency stop button to terminate the equipment operation.</source>
        <translation>장치가 원점으로 복귀하고 있습니다! 장비를 만지지 마십시오!
특별한 상황에서는 비상 정지 버튼을 눌러 장비 작동을 멈추십시오.</translation>
    </message>
    <message>
        <source>Problems occur homing</source>
        <translation>원점 복귀 중 문제가 생길 때</translation>
    </message>
    <message>
        <source>Emergency stop</source>
        <translation>비상 정지</translation>
    </message>
</context>
<context>
    <name>OperateTip</name>
    <message>
        <source>Careful</source>
        <translation>주의</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>Homing</source>
        <translation>원점 복귀</translation>
    </message>
    <message>
        <source>When the mechanical arm is in the locked state, it can continue to move only after homing.
A protection mechanism for the mechanical arm when locked.</source>
        <translation>로봇 팔이 잠금 상태일 때는 원점 복귀를 해야만 계속 움직일 수 있습니다.
잠겼을 때 로봇 팔을 보호하는 장치입니다.</translation>
    </message>
    <message>
        <source>What is Homing</source>
        <translation>원점 복귀란</translation>
    </message>
</context>
<context>
    <name>QArm</name>
    <message>
        <source>SuctionCup</source>
        <translation>흡착컵</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>그리퍼</translation>
    </message>
    <message>
        <source>On</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>끄기</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>블로우</translation>
    </message>
</context>
<context>
    <name>OwedAnswers</name>
    <message>
        <source>Waiting for the arm to answer the stopped program&apos;s last line...</source>
        <translation>로봇 팔이 중지된 프로그램의 마지막 줄에 응답하기를 기다리는 중...</translation>
    </message>
    <message>
        <source>The arm has not answered the stopped program&apos;s last line, so the program did not start. Press STOP, or reconnect the arm, then start again.</source>
        <translation>로봇 팔이 중지된 프로그램의 마지막 줄에 응답하지 않아 프로그램이 시작되지 않았습니다. STOP을 누르거나 로봇 팔을 다시 연결한 다음 다시 시작하십시오.</translation>
    </message>
    <message>
        <source>The program ended: the port was closed.</source>
        <translation>프로그램이 종료되었습니다: 포트가 닫혔습니다.</translation>
    </message>
    <message>
        <source>The program ended: the connection to the device was lost.</source>
        <translation>프로그램이 종료되었습니다: 장치와의 연결이 끊어졌습니다.</translation>
    </message>
    <message>
        <source>The program ended: the port was opened again.</source>
        <translation>프로그램이 종료되었습니다: 포트가 다시 열렸습니다.</translation>
    </message>
    <message>
        <source>The program ended: another port was chosen.</source>
        <translation>프로그램이 종료되었습니다: 다른 포트가 선택되었습니다.</translation>
    </message>
    <message>
        <source>The program ended: the device restarted.</source>
        <translation>프로그램이 종료되었습니다: 장치가 다시 시작되었습니다.</translation>
    </message>
    <message>
        <source>Waiting for the arm to answer a line sent before this program (from the console, a jog or homing)...</source>
        <translation>이 프로그램보다 먼저 보낸 줄(콘솔, 조그 또는 원점 복귀)에 로봇 팔이 응답하기를 기다리는 중...</translation>
    </message>
    <message>
        <source>The arm has not answered a line sent before this program (from the console, a jog or homing), so the program did not start. Press STOP, or reconnect the arm, then start again.</source>
        <translation>이 프로그램보다 먼저 보낸 줄(콘솔, 조그 또는 원점 복귀)에 로봇 팔이 응답하지 않아 프로그램이 시작되지 않았습니다. STOP을 누르거나 로봇 팔을 다시 연결한 다음 다시 시작하십시오.</translation>
    </message>
</context>
</TS>
