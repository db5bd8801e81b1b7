<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>MainWindow</name>
    <message>
        <source>HOME</source>
        <translation>홈</translation>
    </message>
    <message>
        <source>COMMAND</source>
        <translation>명령</translation>
    </message>
    <message>
        <source>TEACHING</source>
        <translation>티칭</translation>
    </message>
    <message>
        <source>DRAWING</source>
        <translation>드로잉</translation>
    </message>
    <message>
        <source>SETTING</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>LOG</source>
        <translation>로그</translation>
    </message>
    <message>
        <source>CONNECTED</source>
        <translation>연결됨</translation>
    </message>
    <message>
        <source>UNCONNECTED</source>
        <translation>연결 안 됨</translation>
    </message>
    <message>
        <source>Com:</source>
        <translation>포트:</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>장치</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>자동</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>관절 모드</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>좌표 모드</translation>
    </message>
    <message>
        <source>HOMING</source>
        <translation>원점 복귀</translation>
    </message>
    <message>
        <source>End Tools</source>
        <translation>엔드 툴</translation>
    </message>
    <message>
        <source>Slider</source>
        <translation>슬라이더</translation>
    </message>
    <message>
        <source>Robot+Slider</source>
        <translation>로봇+슬라이더</translation>
    </message>
    <message>
        <source>ZERO POS</source>
        <translation>영점</translation>
    </message>
    <message>
        <source>PAUSE</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>STOP</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>Tutorials</source>
        <translation>튜토리얼</translation>
    </message>
    <message>
        <source>Example</source>
        <translation>예제</translation>
    </message>
    <message>
        <source>Go to the official website</source>
        <translation>공식 웹사이트로 이동</translation>
    </message>
    <message>
        <source>Check for updates</source>
        <translation>업데이트 확인</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>자료</translation>
    </message>
    <message>
        <source>Teach programming</source>
        <translation>티칭 프로그래밍</translation>
    </message>
    <message>
        <source>Blockly programming</source>
        <translation>Blockly 프로그래밍</translation>
    </message>
    <message>
        <source>More:</source>
        <translation>더 보기:</translation>
    </message>
    <message>
        <source>Multi-function controller</source>
        <translation>다기능 컨트롤러</translation>
    </message>
    <message>
        <source>End tool</source>
        <translation>엔드 툴</translation>
    </message>
    <message>
        <source>More Introduction</source>
        <translation>자세한 소개</translation>
    </message>
    <message>
        <source>Interface overview:</source>
        <translation>인터페이스 개요:</translation>
    </message>
    <message>
        <source>Steering gear clamp</source>
        <translation>서보 그리퍼</translation>
    </message>
    <message>
        <source>Single head pneumatic suction cup</source>
        <translation>단일 공압 흡착컵</translation>
    </message>
    <message>
        <source>Double-head pneumatic suction cup</source>
        <translation>이중 공압 흡착컵</translation>
    </message>
    <message>
        <source>Three-finger rubbing</source>
        <translation>세 손가락 그리퍼</translation>
    </message>
    <message>
        <source>Pen tool</source>
        <translation>펜 툴</translation>
    </message>
    <message>
        <source>DIY tools</source>
        <translation>DIY 툴</translation>
    </message>
    <message>
        <source>Connect our ROVANA Kelvary robotic arm to the computer through a multi-function controller; with multiple interfaces and communication methods, it can create unlimited possibilities</source>
        <translation>다기능 컨트롤러를 통해 ROVANA Kelvary 로봇 팔을 컴퓨터에 연결합니다. 다양한 인터페이스와 통신 방식으로 무한한 가능성을 만들 수 있습니다</translation>
    </message>
    <message>
        <source>Rovana robotic arm provides a variety of end tools, including rudder clamps, suction cups, rubbing and so on; you can customize your own unique tools</source>
        <translation>Rovana 로봇 팔은 서보 그리퍼, 흡착컵, 세 손가락 그리퍼 등 다양한 엔드 툴을 제공하며, 나만의 툴을 만들 수도 있습니다</translation>
    </message>
    <message>
        <source>The robot arm is controlled by a step-by-step recording method, which is similar to the programming method of an industrial robot arm; complex actions and cyclic actions can be programmed</source>
        <translation>단계별 기록 방식으로 로봇 팔을 제어합니다. 산업용 로봇 팔의 프로그래밍 방식과 비슷하며, 복잡한 동작과 반복 동작을 프로그래밍할 수 있습니다</translation>
    </message>
    <message>
        <source>Based on the graphical programming interface of Google blockly, by dragging and dropping command blocks, you can create robot projects like a puzzle</source>
        <translation>Google Blockly 기반의 그래픽 프로그래밍 화면에서 명령 블록을 끌어다 놓아 퍼즐처럼 로봇 프로젝트를 만들 수 있습니다</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>연결되지 않음</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>다시 시작</translation>
    </message>
    <message>
        <source>You need to restart the program after modifying the language. Do you want to restart now?</source>
        <translation>언어를 변경한 후에는 프로그램을 다시 시작해야 합니다. 지금 다시 시작하시겠습니까?</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>All Files(*.*)</source>
        <translation>모든 파일(*.*)</translation>
    </message>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;PWM signal output interface-connect to [air pump] or [steering gear clamp]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;AD/IO communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;IO communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Expansion communication interface-connect to [IDC cable]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Seventh axis stepper motor interface-[Slide rail] or [Conveyor belt]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;The seventh axis reset switch interface-connect to [slide rail reset switch]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Power output interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;Serial communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;RS485 communication interface&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;USB communication interface-connect to [USB cable]&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:&apos;SimSun&apos;; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;PWM 신호 출력 인터페이스-[에어 펌프] 또는 [서보 그리퍼]에 연결&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;AD/IO 통신 인터페이스&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;IO 통신 인터페이스&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;확장 통신 인터페이스-[IDC 케이블]에 연결&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;제7축 스테핑 모터 인터페이스-[슬라이드 레일] 또는 [컨베이어 벨트]&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;제7축 리셋 스위치 인터페이스-[슬라이드 레일 리셋 스위치]에 연결&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;전원 출력 인터페이스&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;시리얼 통신 인터페이스&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;RS485 통신 인터페이스&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;USB 통신 인터페이스-[USB 케이블]에 연결&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>컨트롤 박스</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>로봇</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>닫기</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>설정</translation>
    </message>
    <message>
        <source>脚本</source>
        <translation>스크립트</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>정보</translation>
    </message>
    <message>
        <source>The run mode was not switched: the arm did not get the line.</source>
        <translation>운전 모드가 전환되지 않았습니다: 로봇 팔이 해당 줄을 받지 못했습니다.</translation>
    </message>
</context>
</TS>
