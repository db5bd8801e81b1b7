<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>XmlPanel</name>
    <message>
        <source>MOTION CONTROL</source>
        <translation>모션 제어</translation>
    </message>
    <message>
        <source>END-EFFECTOR CTRL</source>
        <translation>엔드 이펙터 제어</translation>
    </message>
    <message>
        <source>Set Pen Height</source>
        <translation>펜 높이 설정</translation>
    </message>
    <message>
        <source>Pen:</source>
        <translation>펜:</translation>
    </message>
    <message>
        <source>Slider:</source>
        <translation>슬라이더:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>속도:</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>스텝:</translation>
    </message>
    <message>
        <source>GRAB</source>
        <translation>잡기</translation>
    </message>
    <message>
        <source>BLOW</source>
        <translation>블로우</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>끄기</translation>
    </message>
    <message>
        <source>SuctionCup</source>
        <translation>흡착컵</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>그리퍼</translation>
    </message>
    <message>
        <source>BallGripper</source>
        <translation>볼 그리퍼</translation>
    </message>
    <message>
        <source>Three-finger soft gripper</source>
        <translation>3지 소프트 그리퍼</translation>
    </message>
    <message>
        <source>HOME</source>
        <translation>홈 위치</translation>
    </message>
    <message>
        <source>All joints to 0</source>
        <translation>모든 관절을 0으로</translation>
    </message>
    <message>
        <source>Home pose</source>
        <translation>홈 자세</translation>
    </message>
    <message>
        <source>Pen height from Z</source>
        <translation>Z 값으로 펜 높이 설정</translation>
    </message>
    <message>
        <source>Pen height from the third pose field</source>
        <translation>세 번째 자세 필드 값으로 펜 높이 설정</translation>
    </message>
    <message>
        <source>Waiting for the arm to stand before the jog...</source>
        <translation>조그 전에 암이 멈추기를 기다리는 중...</translation>
    </message>
    <message>
        <source>The jog was not sent: the arm did not report standing within %1 s.</source>
        <translation>조그를 보내지 않았습니다: 암이 %1초 안에 정지를 보고하지 않았습니다.</translation>
    </message>
    <message>
        <source>The waiting jog was cancelled.</source>
        <translation>대기 중인 조그를 취소했습니다.</translation>
    </message>
    <message>
        <source>The jog was not sent: the port closed.</source>
        <translation>조그를 보내지 않았습니다: 포트가 닫혔습니다.</translation>
    </message>
    <message>
        <source>The jog was not sent: no port is open.</source>
        <translation>조그를 보내지 않았습니다: 열린 포트가 없습니다.</translation>
    </message>
    <message>
        <source>The jog was not sent: the port could not be written.</source>
        <translation>조그를 보내지 않았습니다: 포트에 쓸 수 없었습니다.</translation>
    </message>
    <message>
        <source>The jog was not sent: STOP dropped it.</source>
        <translation>조그를 보내지 않았습니다: STOP으로 버려졌습니다.</translation>
    </message>
    <message>
        <source>This press was not sent: an earlier jog is still waiting.</source>
        <translation>이 입력은 전송되지 않았습니다: 이전 조그가 아직 대기 중입니다.</translation>
    </message>
    <message>
        <source>Waiting for the arm to end its stop before the jog...</source>
        <translation>조그 전에 암이 정지를 마치기를 기다리는 중...</translation>
    </message>
</context>
<context>
    <name>XmlControler</name>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Input value exceeds the limit of the field &quot;%1&quot;: %2 to %3. The field now holds %4; nothing was sent.</source>
        <translation>입력값이 필드 &quot;%1&quot;의 제한(%2 ~ %3)을 넘었습니다. 필드 값을 %4(으)로 바꾸었으며 아무것도 보내지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>ToolContorl</name>
    <message>
        <source>Type</source>
        <translation>유형</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>슬라이더</translation>
    </message>
    <message>
        <source>Conveyor</source>
        <translation>컨베이어</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>사용자 정의</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>스텝</translation>
    </message>
    <message>
        <source>END-EFFECTOR CTRL</source>
        <translation>엔드 이펙터 제어</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>도구</translation>
    </message>
    <message>
        <source>Pneumatic Tool</source>
        <translation>공압 도구</translation>
    </message>
    <message>
        <source>Servo Gripper</source>
        <translation>서보 그리퍼</translation>
    </message>
    <message>
        <source>CTRL</source>
        <translation>제어</translation>
    </message>
    <message>
        <source>Inhale</source>
        <translation>흡입</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>블로우</translation>
    </message>
    <message>
        <source>Power Off</source>
        <translation>전원 끄기</translation>
    </message>
    <message>
        <source>Tool coordinates</source>
        <translation>도구 좌표</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>닫기</translation>
    </message>
</context>
<context>
    <name>MComboBoxWidget</name>
    <message>
        <source>SuctionCup</source>
        <translation>흡착컵</translation>
    </message>
    <message>
        <source>Gripper</source>
        <translation>그리퍼</translation>
    </message>
    <message>
        <source>BallGripper</source>
        <translation>볼 그리퍼</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>켜기</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>끄기</translation>
    </message>
    <message>
        <source>Blow</source>
        <translation>블로우</translation>
    </message>
</context>
<context>
    <name>FieldText</name>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>A field holds a line break or another control character, which the device would read as a further command. Nothing was sent; please correct the selected field.</source>
        <translation>필드에 줄바꿈 또는 다른 제어 문자가 있어 장치가 이를 추가 명령으로 읽게 됩니다. 아무것도 보내지 않았습니다. 선택된 필드를 수정하십시오.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; is empty. Nothing was sent; please enter a number in the selected field.</source>
        <translation>필드 &quot;%1&quot;이(가) 비어 있습니다. 아무것도 보내지 않았습니다. 선택된 필드에 숫자를 입력하십시오.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a line break or another control character, which the device would read as a further command. Nothing was sent; please correct the selected field.</source>
        <translation>필드 &quot;%1&quot;에 줄바꿈 또는 다른 제어 문자가 있어 장치가 이를 추가 명령으로 읽게 됩니다. 아무것도 보내지 않았습니다. 선택된 필드를 수정하십시오.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds no whole number. Nothing was sent; please enter a whole number in the selected field.</source>
        <translation>필드 &quot;%1&quot;의 내용이 정수가 아닙니다. 아무것도 보내지 않았습니다. 선택된 필드에 정수를 입력하십시오.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds no number. Nothing was sent; please enter a number such as 12.5 in the selected field.</source>
        <translation>필드 &quot;%1&quot;의 내용이 숫자가 아닙니다. 아무것도 보내지 않았습니다. 선택된 필드에 12.5와 같은 숫자를 입력하십시오.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a number of more than %2 characters, longer than the device reads. Nothing was sent; please correct the selected field.</source>
        <translation>필드 &quot;%1&quot;의 숫자가 %2자를 넘어 장치가 읽을 수 있는 길이보다 깁니다. 아무것도 보내지 않았습니다. 선택된 필드를 수정하십시오.</translation>
    </message>
    <message>
        <source>The field &quot;%1&quot; holds a number outside its range of %2 to %3. Nothing was sent; please correct the selected field.</source>
        <translation>필드 &quot;%1&quot;의 숫자가 범위 %2 ~ %3을(를) 벗어났습니다. 아무것도 보내지 않았습니다. 선택된 필드를 수정하십시오.</translation>
    </message>
</context>
</TS>
