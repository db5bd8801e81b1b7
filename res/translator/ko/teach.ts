<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>WndTeach</name>
    <message>
        <source>This change cannot be undone: the undo history could not be written.</source>
        <translation>이 변경은 되돌릴 수 없습니다: 실행 취소 기록을 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>Motion</source>
        <translation>동작</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>J1/X</source>
        <translation>J1/X</translation>
    </message>
    <message>
        <source>J2/Y</source>
        <translation>J2/Y</translation>
    </message>
    <message>
        <source>J3/Z</source>
        <translation>J3/Z</translation>
    </message>
    <message>
        <source>J4/RX</source>
        <translation>J4/RX</translation>
    </message>
    <message>
        <source>J5/RY</source>
        <translation>J5/RY</translation>
    </message>
    <message>
        <source>J6/RZ</source>
        <translation>J6/RZ</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>Pause(second)</source>
        <translation>대기
(초)</translation>
    </message>
    <message>
        <source>Trigger</source>
        <translation>트리거</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>값</translation>
    </message>
    <message>
        <source>Accessory</source>
        <translation>액세서리</translation>
    </message>
    <message>
        <source>AccessoryValue</source>
        <translation>액세서리 값</translation>
    </message>
    <message>
        <source>None</source>
        <translation>없음</translation>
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
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>MOVJ</source>
        <translation>MOVJ</translation>
    </message>
    <message>
        <source>MOVL</source>
        <translation>MOVL</translation>
    </message>
    <message>
        <source>JUMP</source>
        <translation>JUMP</translation>
    </message>
    <message>
        <source>COORD MODE</source>
        <translation>좌표 모드</translation>
    </message>
    <message>
        <source>JOINT MODE</source>
        <translation>관절 모드</translation>
    </message>
    <message>
        <source>Relative</source>
        <translation>상대 위치</translation>
    </message>
    <message>
        <source>Absolute</source>
        <translation>절대 위치</translation>
    </message>
    <message>
        <source>move value</source>
        <translation>이동 값</translation>
    </message>
    <message>
        <source>speed</source>
        <translation>속도</translation>
    </message>
    <message>
        <source>running,can not add</source>
        <translation>실행 중이어서 추가할 수 없습니다</translation>
    </message>
    <message>
        <source>running,can not del</source>
        <translation>실행 중이어서 삭제할 수 없습니다</translation>
    </message>
    <message>
        <source>running,can not operate</source>
        <translation>실행 중이어서 조작할 수 없습니다</translation>
    </message>
    <message>
        <source>device is not compatible</source>
        <translation>장치가 호환되지 않습니다</translation>
    </message>
    <message>
        <source>version is not compatible</source>
        <translation>버전이 호환되지 않습니다</translation>
    </message>
    <message>
        <source>running,stop first</source>
        <translation>실행 중입니다. 먼저 정지하십시오</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>Data Files(*.pmt)</source>
        <translation>데이터 파일(*.pmt)</translation>
    </message>
    <message>
        <source>The point file could not be written.</source>
        <translation>포인트 파일을 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>The G-code file could not be written.</source>
        <translation>G코드 파일을 쓸 수 없습니다.</translation>
    </message>
    <message>
        <source>Stopped before the end of the table: the G-code file %1 was not written.</source>
        <translation>표의 끝에 이르기 전에 정지했습니다: G코드 파일 %1을(를) 쓰지 않았습니다.</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>The undo history could not be loaded.</source>
        <translation>실행 취소 기록을 불러올 수 없습니다.</translation>
    </message>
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
        <source>1-100</source>
        <translation>1-100</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>반복</translation>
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
    <message>
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>위로</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>아래로</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>실행 취소</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>다시 실행</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>복사</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>붙여넣기</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>대기</translation>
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
        <source>Error</source>
        <translation>오류</translation>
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
        <source>Invalid program name</source>
        <translation>잘못된 프로그램 이름</translation>
    </message>
    <message>
        <source>Lines of the file that could not be read and were skipped: %1</source>
        <translation>읽을 수 없어 건너뛴 파일 줄 수: %1</translation>
    </message>
    <message>
        <source>The file could not be opened.</source>
        <translation>파일을 열 수 없습니다.</translation>
    </message>
    <message>
        <source>The file is larger than %1 MB, the most a point file may be. It was not opened.</source>
        <translation>파일이 포인트 파일의 최대 크기인 %1 MB보다 큽니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The file holds more than %1 points, the most the table takes. It was not opened.</source>
        <translation>파일의 포인트 수가 표의 최대치인 %1개를 넘습니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The file is not a point file: it is not UTF-8 text. It was not opened.</source>
        <translation>포인트 파일이 아닙니다: UTF-8 텍스트가 아닙니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The file ends in the middle of a line: it may be cut short. It was not opened.</source>
        <translation>파일이 줄 중간에서 끝납니다. 잘렸을 수 있습니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The file holds no line of a point file. It was not opened.</source>
        <translation>파일에 포인트 파일의 줄이 없습니다. 열지 않았습니다.</translation>
    </message>
    <message>
        <source>The file keeps them: Save asks for a file name.</source>
        <translation>파일에는 해당 줄이 그대로 남습니다. 저장할 때 파일 이름을 묻습니다.</translation>
    </message>
    <message>
        <source>Lines whose values the table shows changed: %1 (%2). Line %3: %4.</source>
        <translation>표에서 값이 바뀌어 표시되는 줄: %1 (%2). %3번째 줄: %4.</translation>
    </message>
    <message>
        <source>The file keeps its values: Save asks for a file name.</source>
        <translation>원본 파일의 값은 그대로 두며, 저장 시 파일 이름을 묻습니다.</translation>
    </message>
    <message>
        <source>The file keeps them and its values: Save asks for a file name.</source>
        <translation>원본 파일의 줄과 값은 그대로 두며, 저장 시 파일 이름을 묻습니다.</translation>
    </message>
    <message>
        <source>%1 %2 shown as %3</source>
        <translation>%1 %2 → %3(으)로 표시</translation>
    </message>
    <message>
        <source>%1 %2 left out</source>
        <translation>%1 %2 생략</translation>
    </message>
    <message>
        <source>(empty)</source>
        <translation>(비어 있음)</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1초</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1밀리초</translation>
    </message>
    <message>
        <source>pause</source>
        <translation>대기</translation>
    </message>
    <message>
        <source>name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>trigger</source>
        <translation>트리거</translation>
    </message>
    <message>
        <source>trigger value</source>
        <translation>트리거 값</translation>
    </message>
    <message>
        <source>accessory</source>
        <translation>액세서리</translation>
    </message>
    <message>
        <source>move kind</source>
        <translation>이동 방식</translation>
    </message>
    <message>
        <source>move speed</source>
        <translation>이동 속도</translation>
    </message>
    <message>
        <source>Lines whose values the table shows changed: %1 (%2).</source>
        <translation>표에서 값이 바뀌어 표시되는 줄: %1 (%2).</translation>
    </message>
</context>
</TS>
