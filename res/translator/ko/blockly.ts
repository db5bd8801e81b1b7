<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>BlocklyWindow</name>
    <message>
        <source>Form</source>
        <translation>폼</translation>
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
        <source>Reload</source>
        <translation>새로 고침</translation>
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
        <source>Step</source>
        <translation>단계</translation>
    </message>
</context>
<context>
    <name>BlocklySpliter</name>
    <message>
        <source>Export gcode to local file</source>
        <translation>G코드를 로컬 파일로 내보내기</translation>
    </message>
    <message>
        <source>Download gcode to sub-control board</source>
        <translation>G코드를 컨트롤 박스에 다운로드</translation>
    </message>
    <message>
        <source>Unable to write the script file %1: %2</source>
        <translation>스크립트 파일 %1을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>G코드 파일(*.gcode)</translation>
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
        <translation>파일 이름을 입력하세요</translation>
    </message>
    <message>
        <source>Invalid program name: it may not be empty, begin with a dot, or hold path separators, "..", spaces or control characters.</source>
        <translation>잘못된 프로그램 이름입니다: 비어 있거나 점으로 시작하거나 경로 구분자, "..", 공백 또는 제어 문자를 포함할 수 없습니다.</translation>
    </message>
    <message>
        <source>Unable to read the block file %1: %2</source>
        <translation>블록 파일 %1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>Blockly Files(*.blockly *.pmt)</source>
        <translation>블록 파일(*.blockly *.pmt)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>Blockly Files(*.blockly)</source>
        <translation>블록 파일(*.blockly)</translation>
    </message>
    <message>
        <source>Unable to write the block file %1: %2</source>
        <translation>블록 파일 %1을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Save file complete</source>
        <translation>파일 저장 완료</translation>
    </message>
    <message>
        <source>Unable to copy the example %1</source>
        <translation>예제 %1을(를) 복사할 수 없습니다</translation>
    </message>
    <message>
        <source>그리퍼</source>
        <translation>Gripper</translation>
    </message>
    <message>
        <source>흡착컵</source>
        <translation>SuctionCup</translation>
    </message>
    <message>
        <source>켜기</source>
        <translation>On</translation>
    </message>
    <message>
        <source>슬라이더</source>
        <translation>Slider</translation>
    </message>
    <message>
        <source>컨베이어</source>
        <translation>Conveyor</translation>
    </message>
    <message>
        <source>Unable to read the point file %1: %2</source>
        <translation>포인트 파일 %1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>line %1: %2</source>
        <translation>%1번째 줄: %2</translation>
    </message>
    <message>
        <source>Unable to read the block file %1: it is not a whole block file (%2)</source>
        <translation>블록 파일 %1을(를) 읽을 수 없습니다: 온전한 블록 파일이 아닙니다(%2)</translation>
    </message>
    <message>
        <source>The block file %1 was not opened: its blocks could not be built.</source>
        <translation>블록 파일 %1을(를) 열지 않았습니다: 블록을 만들 수 없습니다.</translation>
    </message>
    <message>
        <source>The point file was taught on another machine. It was not opened.</source>
        <translation>이 포인트 파일은 다른 기종에서 티칭한 것입니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The point file is of a version this program does not read. It was not opened.</source>
        <translation>이 포인트 파일은 이 프로그램이 읽을 수 없는 버전입니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The point file ends in the middle of line %1: it may be cut short. It was not opened.</source>
        <translation>포인트 파일이 %1번째 줄 중간에서 끝납니다. 잘렸을 수 있습니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The file holds no line of a point file. It was not opened.</source>
        <translation>파일에 포인트 파일의 줄이 없습니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>Line %1 of the point file cannot be read: field %2 of 15 holds no value a point takes. It was not opened.</source>
        <translation>포인트 파일의 %1번째 줄을 읽을 수 없습니다: 15개 중 %2번째 필드에 포인트가 받을 수 없는 값이 있습니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>Line %1 of the point file is no point: it holds %2 fields, a point holds 15. It was not opened.</source>
        <translation>포인트 파일의 %1번째 줄은 포인트가 아닙니다: 필드가 %2개입니다(포인트는 15개). 열지 않았습니다.</translation>
    </message>
</context>
</TS>
