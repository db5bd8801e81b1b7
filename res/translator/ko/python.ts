<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>Pythonprogram</name>
    <message>
        <source>Save file failed</source>
        <translation>파일 저장 실패</translation>
    </message>
    <message>
        <source>Pythonprogram</source>
        <translation>Python 프로그래밍</translation>
    </message>
    <message>
        <source>New</source>
        <translation>새 파일</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>열기</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>SaveAs</source>
        <translation>새로 저장</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>내보내기</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>다운로드</translation>
    </message>
    <message>
        <source>Run</source>
        <translation>실행</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>정지</translation>
    </message>
    <message>
        <source>#Please do not delete the above code</source>
        <translation>#위의 코드를 삭제하지 마십시오</translation>
    </message>
    <message>
        <source>New file complete</source>
        <translation>새 파일 생성 완료</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>Python Files(*.py)</source>
        <translation>Python 파일(*.py)</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Save content is empty</source>
        <translation>저장할 내용이 없습니다</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>Can't open file</source>
        <translation>파일을 열 수 없습니다</translation>
    </message>
    <message>
        <source>Open file complete</source>
        <translation>파일 열기 완료</translation>
    </message>
    <message>
        <source>Save file complete</source>
        <translation>파일 저장 완료</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>GCode 파일(*.gcode)</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>연결된 장치가 없습니다</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>파일 이름</translation>
    </message>
    <message>
        <source>Please enter a file name</source>
        <translation>파일 이름을 입력하십시오</translation>
    </message>
    <message>
        <source>Invalid program name: it may not be empty, begin with a dot, or hold path separators, "..", spaces or control characters.</source>
        <translation>잘못된 프로그램 이름: 비어 있거나 점으로 시작하거나 경로 구분자, "..", 공백 또는 제어 문자를 포함할 수 없습니다.</translation>
    </message>
    <message>
        <source>Stop execution of Python.</source>
        <translation>Python 실행을 중지합니다.</translation>
    </message>
    <message>
        <source>Serial connection error</source>
        <translation>시리얼 연결 오류</translation>
    </message>
    <message>
        <source>Python Code is empty.</source>
        <translation>Python 코드가 비어 있습니다.</translation>
    </message>
    <message>
        <source>The script was not run: %1 could not be written</source>
        <translation>스크립트가 실행되지 않았습니다: %1을(를) 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>%1 has a line of more than %2 characters, the most the editor holds in one line; it was not opened.</source>
        <translation>%1에 편집기가 한 줄에 담을 수 있는 최대 길이인 %2자를 넘는 줄이 있어 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The device refused &quot;%1&quot;: %2</source>
        <translation>장치가 &quot;%1&quot;을(를) 거부했습니다: %2</translation>
    </message>
    <message>
        <source>Lines the device refused: %1</source>
        <translation>장치가 거부한 줄 수: %1</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <translation>내부 오류입니다.</translation>
    </message>
</context>
<context>
    <name>XPythonThread</name>
    <message>
        <source>The download did not start: the device did not accept it.</source>
        <translation>다운로드를 시작하지 못했습니다: 장치가 받아들이지 않았습니다.</translation>
    </message>
    <message>
        <source>Internal error.</source>
        <translation>내부 오류입니다.</translation>
    </message>
    <message>
        <source>python script execution complete.</source>
        <translation>python 스크립트 실행이 완료되었습니다.</translation>
    </message>
    <message>
        <source>The script did not run to its end.</source>
        <translation>스크립트가 끝까지 실행되지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>ScriptRunGuard</name>
    <message>
        <source>Another script is running. Stop it before starting a new one.</source>
        <translation>다른 스크립트가 실행 중입니다. 새 스크립트를 시작하기 전에 중지하십시오.</translation>
    </message>
</context>
<context>
    <name>PythonCallBack</name>
    <message>
        <source>No port is open, so &quot;%1&quot; was not sent to the device.</source>
        <translation>열린 포트가 없어 &quot;%1&quot;을(를) 장치로 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written to the device.</source>
        <translation>&quot;%1&quot;을(를) 장치에 쓸 수 없었습니다.</translation>
    </message>
    <message>
        <source>The arm did not answer the script&apos;s last line within %1 s, so whether it carried the line out is not known.</source>
        <translation>암이 %1초 안에 스크립트의 마지막 줄에 응답하지 않아, 그 줄이 실행되었는지 알 수 없습니다.</translation>
    </message>
    <message>
        <source>The script was stopped.</source>
        <translation>스크립트가 중지되었습니다.</translation>
    </message>
    <message>
        <source>The colour sensor was not read: no port is open.</source>
        <translation>컬러 센서를 읽지 못했습니다: 열려 있는 포트가 없습니다.</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device refused &quot;%1&quot; and answered &quot;%2&quot;.</source>
        <translation>컬러 센서를 읽지 못했습니다: 장치가 &quot;%1&quot;을(를) 거부하고 &quot;%2&quot;(으)로 응답했습니다.</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device did not answer &quot;%1&quot; within %2 s.</source>
        <translation>컬러 센서를 읽지 못했습니다: 장치가 %2초 안에 &quot;%1&quot;에 응답하지 않았습니다.</translation>
    </message>
    <message>
        <source>The colour sensor was not read: the device did not carry out &quot;%1&quot;.</source>
        <translation>컬러 센서를 읽지 못했습니다: 장치가 &quot;%1&quot;을(를) 실행하지 않았습니다.</translation>
    </message>
    <message>
        <source>The colour sensor was not read: &quot;%1&quot; could not be sent.</source>
        <translation>컬러 센서를 읽지 못했습니다: &quot;%1&quot;을(를) 보낼 수 없었습니다.</translation>
    </message>
</context>
<context>
    <name>PythonEngine</name>
    <message>
        <source>Python The running environment is not initialized!</source>
        <translation>Python 실행 환경이 초기화되지 않았습니다!</translation>
    </message>
</context>
</TS>
