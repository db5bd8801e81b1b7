<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>drawingpanel</name>
    <message>
        <source>New</source>
        <translation>새 파일</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>삽입</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>삭제</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>편집</translation>
    </message>
    <message>
        <source>Draw</source>
        <translation>그리기</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>속도</translation>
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
        <source>Add</source>
        <translation>추가</translation>
    </message>
    <message>
        <source>Step:</source>
        <translation>간격:</translation>
    </message>
    <message>
        <source>Set pen height</source>
        <translation>펜 높이 설정</translation>
    </message>
    <message>
        <source>Pattern selection</source>
        <translation>도안 선택</translation>
    </message>
    <message>
        <source>Write</source>
        <translation>글쓰기</translation>
    </message>
    <message>
        <source>Pen set</source>
        <translation>펜 설정</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>직선</translation>
    </message>
    <message>
        <source>Rect</source>
        <translation>사각형</translation>
    </message>
    <message>
        <source>Triangle</source>
        <translation>삼각형</translation>
    </message>
    <message>
        <source>Circular</source>
        <translation>원</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>타원</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>파일 열기</translation>
    </message>
    <message>
        <source>Data Files(*.txt)</source>
        <translation>데이터 파일(*.txt)</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>파일 저장</translation>
    </message>
    <message>
        <source>Draw Files(*.txt)</source>
        <translation>그리기 파일(*.txt)</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>No machine connected</source>
        <translation>연결된 장치가 없습니다</translation>
    </message>
    <message>
        <source>Open Image File</source>
        <translation>이미지 파일 열기</translation>
    </message>
    <message>
        <source>Image Files(*.jpg *.png *.bmp *.svg);; JPEG Files(*.jpg);; PNG Files(*.png);; BMP Files(*.bmp);; SVG Files(*.svg)</source>
        <translation>이미지 파일(*.jpg *.png *.bmp *.svg);; JPEG 파일(*.jpg);; PNG 파일(*.png);; BMP 파일(*.bmp);; SVG 파일(*.svg)</translation>
    </message>
    <message>
        <source>The drawing stopped at point %1 of %2: the device answered &quot;%3&quot;.</source>
        <translation>그리기가 %2개 점 중 %1번째 점에서 멈췄습니다. 장치 응답: &quot;%3&quot;.</translation>
    </message>
    <message>
        <source>Lines of the file that could not be read and were skipped: %1</source>
        <translation>읽을 수 없어 건너뛴 파일 줄 수: %1</translation>
    </message>
</context>
<context>
    <name>GraphicsView</name>
    <message>
        <source>The drawing could not be saved to %1: %2</source>
        <translation>그림을 %1에 저장할 수 없습니다: %2</translation>
    </message>
    <message>
        <source>The drawing&apos;s G-code file could not be written: %1</source>
        <translation>그림의 G 코드 파일을 쓸 수 없습니다: %1</translation>
    </message>
    <message>
        <source>The drawing&apos;s SVG file could not be written: %1</source>
        <translation>그림의 SVG 파일을 쓸 수 없습니다: %1</translation>
    </message>
    <message>
        <source>The drawing&apos;s SVG file %1 could not be read: %2</source>
        <translation>그림의 SVG 파일 %1을(를) 읽을 수 없습니다: %2</translation>
    </message>
    <message>
        <source>The drawing could not be traced; nothing was sent.</source>
        <translation>그림을 추적할 수 없습니다. 아무것도 보내지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB, the most this page inserts; it was not inserted.</source>
        <translation>%1이(가) 이 페이지에서 삽입할 수 있는 최대 크기인 %2MB보다 커서 삽입하지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 was not inserted: no temporary folder for its tracing.</source>
        <translation>%1을(를) 삽입하지 못했습니다: 추적에 사용할 임시 폴더가 없습니다.</translation>
    </message>
    <message>
        <source>%1 is not a picture this page can read: %2</source>
        <translation>%1은(는) 이 페이지에서 읽을 수 있는 그림이 아닙니다: %2</translation>
    </message>
    <message>
        <source>%1 has %2 x %3 pixels, more than the %4 megapixels this page traces; it was not inserted.</source>
        <translation>%1은(는) %2 x %3 픽셀로, 이 페이지에서 추적할 수 있는 %4메가픽셀보다 커서 삽입하지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is not a picture this page can read.</source>
        <translation>%1은(는) 이 페이지에서 읽을 수 있는 그림이 아닙니다.</translation>
    </message>
    <message>
        <source>%1 could not be traced; it was not inserted.</source>
        <translation>%1을(를) 추적하지 못해 삽입하지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 is not an SVG file this page can read.</source>
        <translation>%1은(는) 이 페이지에서 읽을 수 있는 SVG 파일이 아닙니다.</translation>
    </message>
</context>
</TS>
