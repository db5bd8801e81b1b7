<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>engineermode</name>
    <message>
        <source>Send</source>
        <translation>전송</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Palindrome of shielding position</source>
        <translation>위치 응답 숨기기</translation>
    </message>
    <message>
        <source>No device connected</source>
        <translation>연결된 장치가 없습니다</translation>
    </message>
</context>
<context>
    <name>ControlBoxWidget</name>
    <message>
        <source>Multi function controller settings</source>
        <translation>다기능 컨트롤러 설정</translation>
    </message>
    <message>
        <source>Software version</source>
        <translation>소프트웨어 버전</translation>
    </message>
    <message>
        <source>Hardware version</source>
        <translation>하드웨어 버전</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>재시작</translation>
    </message>
    <message>
        <source>Restore default settings</source>
        <translation>기본 설정 복원</translation>
    </message>
    <message>
        <source>Repeat operation</source>
        <translation>반복 운전</translation>
    </message>
    <message>
        <source>Power on reset</source>
        <translation>전원 켤 때 리셋</translation>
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
        <source>File list</source>
        <translation>파일 목록</translation>
    </message>
    <message>
        <source>Executive document</source>
        <translation>파일 실행</translation>
    </message>
    <message>
        <source>Repeat file</source>
        <translation>파일 반복</translation>
    </message>
    <message>
        <source>Communication mode</source>
        <translation>통신 모드</translation>
    </message>
    <message>
        <source>Write file</source>
        <translation>파일 쓰기</translation>
    </message>
    <message>
        <source>Read file</source>
        <translation>파일 읽기</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>파일 삭제</translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation>블루투스</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>주소</translation>
    </message>
    <message>
        <source>Baud rate</source>
        <translation>전송 속도</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>이름</translation>
    </message>
    <message>
        <source>Working mode</source>
        <translation>작동 모드</translation>
    </message>
    <message>
        <source>Network mode</source>
        <translation>네트워크 모드</translation>
    </message>
    <message>
        <source>Network protocol</source>
        <translation>네트워크 프로토콜</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>비밀번호</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>포트</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>서버 주소</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>서버</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>클라이언트</translation>
    </message>
    <message>
        <source>Read parameters</source>
        <translation>매개변수 읽기</translation>
    </message>
    <message>
        <source>Write parameters</source>
        <translation>매개변수 쓰기</translation>
    </message>
    <message>
        <source>File read failed</source>
        <translation>파일 읽기 실패</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>GCode Files(*.gcode)</source>
        <translation>GCode 파일(*.gcode)</translation>
    </message>
    <message>
        <source>Save file failed</source>
        <translation>파일 저장 실패</translation>
    </message>
    <message>
        <source>File content error</source>
        <translation>파일 내용 오류</translation>
    </message>
    <message>
        <source>Read file finish</source>
        <translation>파일 읽기 완료</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>파일 선택</translation>
    </message>
    <message>
        <source>Open file failed</source>
        <translation>파일 열기 실패</translation>
    </message>
    <message>
        <source>Invalid program name</source>
        <translation>잘못된 프로그램 이름</translation>
    </message>
    <message>
        <source>Write file finish</source>
        <translation>파일 쓰기 완료</translation>
    </message>
    <message>
        <source>Write file failed</source>
        <translation>파일 쓰기 실패</translation>
    </message>
    <message>
        <source>not sent</source>
        <translation>전송되지 않음</translation>
    </message>
</context>
</TS>
