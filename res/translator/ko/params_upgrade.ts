<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>ParamDialog</name>
    <message>
        <source>Sorry, There are no upgrade files</source>
        <translation>죄송합니다. 업그레이드 파일이 없습니다</translation>
    </message>
    <message>
        <source>No devices available</source>
        <translation>사용 가능한 장치가 없습니다</translation>
    </message>
    <message>
        <source>Please disconnect the multi-function controller and then upgrade</source>
        <translation>다기능 컨트롤러를 분리한 후 업그레이드하십시오</translation>
    </message>
    <message>
        <source>Upgrading, please wait</source>
        <translation>업그레이드 중입니다. 잠시 기다려 주십시오</translation>
    </message>
    <message>
        <source>Upgrade program startup error!</source>
        <translation>업그레이드 프로그램 시작 오류!</translation>
    </message>
    <message>
        <source>Upgrading</source>
        <translation>업그레이드 중</translation>
    </message>
    <message>
        <source>Upgrade Complete</source>
        <translation>업그레이드 완료</translation>
    </message>
    <message>
        <source>Error in upgrade process!</source>
        <translation>업그레이드 중 오류가 발생했습니다!</translation>
    </message>
    <message>
        <source>The controller is not detected. Please check whether the controller is connected correctly.</source>
        <translation>컨트롤러가 감지되지 않습니다. 컨트롤러가 올바르게 연결되어 있는지 확인하십시오.</translation>
    </message>
    <message>
        <source>Saved successfully</source>
        <translation>저장되었습니다</translation>
    </message>
    <message>
        <source>Apply successfully</source>
        <translation>적용되었습니다</translation>
    </message>
    <message>
        <source>The virtual robot was not started: it cannot listen on this address or port. Enter an IP address (empty for 127.0.0.1, 0.0.0.0 for every interface).</source>
        <translation>가상 로봇이 시작되지 않았습니다. 이 주소 또는 포트에서 수신할 수 없습니다. IP 주소를 입력하십시오(비워 두면 127.0.0.1, 0.0.0.0은 모든 인터페이스).</translation>
    </message>
    <message>
        <source>The port cannot be listened on yet; the virtual robot tries again every 3 seconds.</source>
        <translation>아직 포트에서 수신할 수 없습니다. 가상 로봇이 3초마다 다시 시도합니다.</translation>
    </message>
    <message>
        <source>The flasher cannot read a file name holding &quot;:&quot;, and no copy of the file could be made. Rename the firmware file.</source>
        <translation>플래시 도구는 &quot;:&quot;가 포함된 파일 이름을 읽을 수 없으며 파일의 사본도 만들 수 없었습니다. 펌웨어 파일의 이름을 바꾸십시오.</translation>
    </message>
    <message>
        <source>The flasher did not finish within %1 s and was stopped.</source>
        <translation>플래시 도구가 %1초 안에 끝나지 않아 중지되었습니다.</translation>
    </message>
    <message>
        <source>The flasher did not write the whole file.</source>
        <translation>플래시 도구가 파일 전체를 쓰지 못했습니다.</translation>
    </message>
    <message>
        <source>The flasher ended with exit code %1.</source>
        <translation>플래시 도구가 종료 코드 %1(으)로 끝났습니다.</translation>
    </message>
    <message>
        <source>The flasher was stopped by the system.</source>
        <translation>플래시 도구가 시스템에 의해 중지되었습니다.</translation>
    </message>
    <message>
        <source>Put the firmware file into %1: the newest file whose name ends in &quot;%2&quot; is written.</source>
        <translation>펌웨어 파일을 %1에 넣으십시오. 이름이 &quot;%2&quot;(으)로 끝나는 파일 중 가장 최근 파일이 기록됩니다.</translation>
    </message>
</context>
</TS>
