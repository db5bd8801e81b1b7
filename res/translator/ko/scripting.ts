<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>ScriptWnd</name>
    <message>
        <source>blockly code, python script to run</source>
        <translation>블록 코드: 실행할 Python 스크립트</translation>
    </message>
    <message>
        <source>blockly code, single step python script</source>
        <translation>블록 코드: 단계별로 실행할 Python 스크립트</translation>
    </message>
    <message>
        <source>Open file complete</source>
        <translation>파일 열기 완료</translation>
    </message>
    <message>
        <source>The script %1 is running, force end?</source>
        <translation>%1 스크립트가 실행 중입니다. 강제로 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>A script is running, force end?</source>
        <translation>스크립트가 실행 중입니다. 강제로 종료하시겠습니까?</translation>
    </message>
    <message>
        <source>Run Script</source>
        <translation>스크립트 실행</translation>
    </message>
    <message>
        <source>The script has been modified. Do you want to save the script file?</source>
        <translation>스크립트가 수정되었습니다. 스크립트 파일을 저장하시겠습니까?</translation>
    </message>
    <message>
        <source>no script to run</source>
        <translation>실행할 스크립트가 없습니다</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>Python Script Files(*.py)</source>
        <translation>Python 스크립트 파일(*.py)</translation>
    </message>
    <message>
        <source>Unable to write the script file %1: %2</source>
        <translation>스크립트 파일 %1을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
</context>
<context>
    <name>QScriptThread</name>
    <message>
        <source>%1 did not run to its end.</source>
        <translation>%1이(가) 끝까지 실행되지 않았습니다.</translation>
    </message>
    <message>
        <source>program error</source>
        <translation>프로그램 오류</translation>
    </message>
    <message>
        <source>Error, unable to connect device!</source>
        <translation>오류: 장치에 연결할 수 없습니다!</translation>
    </message>
    <message>
        <source>save GCode complete!</source>
        <translation>G코드 저장 완료!</translation>
    </message>
    <message>
        <source>%1 done!</source>
        <translation>%1 완료!</translation>
    </message>
</context>
<context>
    <name>ScratchWidget</name>
    <message>
        <source>A build is still running: wait for its end.</source>
        <translation>빌드가 아직 실행 중입니다. 끝날 때까지 기다리십시오.</translation>
    </message>
    <message>
        <source>The Arduino tool did not finish within %1 s and was stopped.</source>
        <translation>Arduino 도구가 %1초 안에 끝나지 않아 중지되었습니다.</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>성공</translation>
    </message>
    <message>
        <source>Build failed or upload failed</source>
        <translation>빌드 또는 업로드에 실패했습니다</translation>
    </message>
    <message>
        <source>Sketch not found</source>
        <translation>스케치를 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>Invalid (argument for) commandline option</source>
        <translation>명령줄 옵션(또는 그 인수)이 잘못되었습니다</translation>
    </message>
    <message>
        <source>Preference passed to --get-pref does not exist</source>
        <translation>--get-pref에 전달된 설정 항목이 없습니다</translation>
    </message>
    <message>
        <source>error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>The system is missing necessary files!</source>
        <translation>시스템에 필요한 파일이 없습니다!</translation>
    </message>
    <message>
        <source>Run error!</source>
        <translation>실행 오류!</translation>
    </message>
    <message>
        <source>Error, device cannot connect!</source>
        <translation>오류: 장치에 연결할 수 없습니다!</translation>
    </message>
    <message>
        <source>File transfer failed</source>
        <translation>파일 전송에 실패했습니다</translation>
    </message>
    <message>
        <source>Running!</source>
        <translation>실행 중입니다!</translation>
    </message>
    <message>
        <source>file open error</source>
        <translation>파일 열기 오류</translation>
    </message>
    <message>
        <source>Execute python failed!</source>
        <translation>Python 실행에 실패했습니다!</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>저장</translation>
    </message>
    <message>
        <source>Save failed: %1</source>
        <translation>저장 실패: %1</translation>
    </message>
    <message>
        <source>Finish save</source>
        <translation>저장이 완료되었습니다</translation>
    </message>
    <message>
        <source>error:</source>
        <translation>오류:</translation>
    </message>
    <message>
        <source>Execution complete.</source>
        <translation>실행이 완료되었습니다.</translation>
    </message>
</context>
<context>
    <name>UserTextFileTexts</name>
    <message>
        <source>the file is damaged: it was rewritten in place, and its old text could not be read to be put back</source>
        <translation>파일이 손상되었습니다: 제자리에서 다시 쓰였고, 되돌릴 이전 내용을 읽을 수 없었습니다</translation>
    </message>
    <message>
        <source>the file is damaged: it was rewritten in place, and its old text could not be put back (%1)</source>
        <translation>파일이 손상되었습니다: 제자리에서 다시 쓰였고, 이전 내용을 되돌려 쓸 수 없었습니다(%1)</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>폴더입니다</translation>
    </message>
    <message>
        <source>%1 MB</source>
        <translation>%1메가바이트</translation>
    </message>
    <message>
        <source>%1 does not exist.</source>
        <translation>%1이(가) 없습니다.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1을(를) 열 수 없습니다: %2</translation>
    </message>
    <message>
        <source>%1 is larger than %2, the most this page opens; it was not read.</source>
        <translation>%1이(가) 이 페이지에서 열 수 있는 최대 크기인 %2보다 커서 읽지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is not a text file (it holds a NUL byte or is not UTF-8); it was not read.</source>
        <translation>%1은(는) 텍스트 파일이 아닙니다(NUL 바이트가 있거나 UTF-8이 아님). 읽지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 could not be read whole: %2</source>
        <translation>%1을(를) 끝까지 읽지 못했습니다: %2</translation>
    </message>
    <message>
        <source>%1 is not a regular file (a pipe, a device or a socket); it was not opened.</source>
        <translation>%1은(는) 일반 파일이 아닙니다(파이프, 장치 또는 소켓). 열지 않았습니다.</translation>
    </message>
</context>
<context>
    <name>C2PythonInterface</name>
    <message>
        <source>The program ended: no port is open, so the device command was not sent.</source>
        <translation>프로그램이 종료되었습니다: 열린 포트가 없어 장치 명령을 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>The program ended: the device command could not be written.</source>
        <translation>프로그램이 종료되었습니다: 장치 명령을 쓰지 못했습니다.</translation>
    </message>
    <message>
        <source>The program ended: the device refused &quot;%1&quot; and answered &quot;%2&quot;.</source>
        <translation>프로그램이 종료되었습니다: 장치가 &quot;%1&quot;을(를) 거부하고 &quot;%2&quot;(으)로 응답했습니다.</translation>
    </message>
    <message>
        <source>The program ended: the device answered &quot;%1&quot;.</source>
        <translation>프로그램이 종료되었습니다: 장치가 &quot;%1&quot;(으)로 응답했습니다.</translation>
    </message>
    <message>
        <source>The program ended: it was stopped.</source>
        <translation>프로그램이 종료되었습니다: 중지되었습니다.</translation>
    </message>
    <message>
        <source>The device command was not sent: the script calls the device too fast.</source>
        <translation>장치 명령을 보내지 않았습니다: 스크립트가 장치를 너무 빠르게 호출합니다.</translation>
    </message>
    <message>
        <source>The program ended: the device did not answer its last line &quot;%1&quot; within %2 s.</source>
        <translation>프로그램이 종료되었습니다: 장치가 마지막 줄 &quot;%1&quot;에 %2초 안에 응답하지 않았습니다.</translation>
    </message>
    <message>
        <source>The program ended: the device command was not sent.</source>
        <translation>프로그램이 종료되었습니다: 장치 명령을 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>c funtions are called too fast to be called, pls check your script!</source>
        <translation>장치 함수가 너무 빠르게 호출되었습니다. 스크립트를 확인하세요!</translation>
    </message>
</context>
<context>
    <name>ScriptWaits</name>
    <message>
        <source>Waiting for the arm to answer the script&apos;s last line...</source>
        <translation>암이 스크립트의 마지막 줄에 응답하기를 기다리는 중...</translation>
    </message>
</context>
<context>
    <name>ScriptReplies</name>
    <message>
        <source>The controller box did not accept the end of the download: the program it holds may not be whole.</source>
        <translation>컨트롤러 박스가 다운로드의 끝을 받아들이지 않았습니다. 박스에 저장된 프로그램이 완전하지 않을 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>RecordFileTexts</name>
    <message>
        <source>it is no longer the file the run emptied: another file was put in its place</source>
        <translation>실행이 비운 파일이 더 이상 아닙니다: 다른 파일이 그 자리에 놓였습니다</translation>
    </message>
    <message>
        <source>it is no longer a regular file (a pipe, a device or a socket)</source>
        <translation>더 이상 일반 파일이 아닙니다(파이프, 장치 또는 소켓)</translation>
    </message>
    <message>
        <source>The line could not be recorded in %1: %2</source>
        <translation>줄을 %1에 기록할 수 없습니다: %2</translation>
    </message>
</context>
</TS>
