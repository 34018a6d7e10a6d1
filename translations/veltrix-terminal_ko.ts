<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR">
<context>
    <name>CAboutDlg</name>
    <message>
        <source><byte value="xd"/>
 2005.11.22 Period Value kill focus. <byte value="xd"/>
<byte value="xd"/>
 2005.12.02 After send all packet, it is recorded log. <byte value="xd"/>
<byte value="xd"/>
 2005.12.07 Log Limit Size(10*1024*1024) <byte value="xd"/>
<byte value="xd"/>
 2005.12.26 DCB.fParity Enable <byte value="xd"/>
<byte value="xd"/>
 2006.05.10 Send multi-data <byte value="xd"/>
<byte value="xd"/>
 2006.07.25 Wireless UART added. <byte value="xd"/>
</source>
        <extracomment>The program&apos;s history, the design&apos;s own words; the English catalogue mends their English.</extracomment>
        <translation><byte value="xd"/>
 2005.11.22 Period Value kill focus. <byte value="xd"/>
<byte value="xd"/>
 2005.12.02 After send all packet, it is recorded log. <byte value="xd"/>
<byte value="xd"/>
 2005.12.07 Log Limit Size(10*1024*1024) <byte value="xd"/>
<byte value="xd"/>
 2005.12.26 DCB.fParity Enable <byte value="xd"/>
<byte value="xd"/>
 2006.05.10 Send multi-data <byte value="xd"/>
<byte value="xd"/>
 2006.07.25 Wireless UART added. <byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>CComPort</name>
    <message>
        <source>The port is not open.</source>
        <translation>포트가 열려 있지 않습니다.</translation>
    </message>
</context>
<context>
    <name>CGifAnimator</name>
    <message>
        <source>No picture</source>
        <extracomment>What a screen reader says of the busy indicator.</extracomment>
        <translation>이미지 없음</translation>
    </message>
    <message>
        <source>Animation of %1 frames</source>
        <extracomment>%1 is the number of pictures of the animation.</extracomment>
        <translation>%1프레임 애니메이션</translation>
    </message>
    <message>
        <source>Still picture</source>
        <translation>정지 이미지</translation>
    </message>
</context>
<context>
    <name>CPlotWnd</name>
    <message>
        <source>Plot</source>
        <extracomment>The plot window&apos;s caption.</extracomment>
        <translation>플롯</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>차트</translation>
    </message>
    <message>
        <source>X axis:</source>
        <extracomment>Label of the choice of what the plot&apos;s x axis shows.</extracomment>
        <translation>X축:</translation>
    </message>
    <message>
        <source>Sample number</source>
        <translation>샘플 번호</translation>
    </message>
    <message>
        <source>Time of arrival</source>
        <translation>수신 시각</translation>
    </message>
    <message>
        <source>X axis</source>
        <translation>X축</translation>
    </message>
    <message>
        <source>Autoscale Y</source>
        <extracomment>The plot&apos;s y axis follows the values shown.</extracomment>
        <translation>Y축 자동 맞춤</translation>
    </message>
    <message>
        <source>Y from</source>
        <extracomment>The lower end of the plot&apos;s fixed y range.</extracomment>
        <translation>Y 최솟값</translation>
    </message>
    <message>
        <source>Y to</source>
        <extracomment>The upper end of the plot&apos;s fixed y range.</extracomment>
        <translation>Y 최댓값</translation>
    </message>
    <message>
        <source>Window:</source>
        <extracomment>Label of the field that holds how many samples the plot keeps.</extracomment>
        <translation>범위:</translation>
    </message>
    <message>
        <source> samples</source>
        <extracomment>After the number of samples the plot keeps.</extracomment>
        <translation> 샘플</translation>
    </message>
    <message>
        <source>Window of samples</source>
        <translation>표시할 샘플 수</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>일시 정지</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>지우기</translation>
    </message>
    <message>
        <source>Save Data...</source>
        <translation>데이터 저장...</translation>
    </message>
    <message>
        <source>Save Image...</source>
        <translation>이미지 저장...</translation>
    </message>
    <message>
        <source>Last values</source>
        <extracomment>Heading of the list of series, each with its last value.</extracomment>
        <translation>최근 값</translation>
    </message>
    <message>
        <source>Values under the mouse</source>
        <translation>마우스 위치의 값</translation>
    </message>
    <message>
        <source>Shows or hides the series</source>
        <extracomment>Tool tip of a series&apos; check box beside the plot.</extracomment>
        <translation>이 계열을 표시하거나 숨깁니다</translation>
    </message>
    <message>
        <source>last value %1</source>
        <extracomment>A series&apos; check box as a screen reader reads it: its name, then its last value.</extracomment>
        <translation>최근 값 %1</translation>
    </message>
    <message numerus="yes">
        <source>%n lines not plotted</source>
        <extracomment>Lines that came without a number the plot can draw.</extracomment>
        <translation>
            <numerusform>플롯하지 않은 줄 %n개</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n values beyond 16 series left out</source>
        <extracomment>Values of the 17th and later series names, which the plot leaves out.</extracomment>
        <translation>
            <numerusform>16개 계열을 넘어 제외한 값 %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>sample %1</source>
        <extracomment>The hover line of the plot begins with the sample&apos;s number.</extracomment>
        <translation>샘플 %1</translation>
    </message>
    <message>
        <source>Save Data</source>
        <extracomment>File type filter of the plot&apos;s Save Data dialog.</extracomment>
        <translation>데이터 저장</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV 파일 (*.csv);;모든 파일 (*)</translation>
    </message>
    <message>
        <source>Save Image</source>
        <extracomment>File type filter of the plot&apos;s Save Image dialog.</extracomment>
        <translation>이미지 저장</translation>
    </message>
    <message>
        <source>PNG images (*.png);;All files (*)</source>
        <translation>PNG 이미지 (*.png);;모든 파일 (*)</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <extracomment>While a file of the plot is being written.</extracomment>
        <translation>%1 저장 중...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <extracomment>After a file of the plot has been written.</extracomment>
        <translation>%1 저장 완료</translation>
    </message>
    <message>
        <source>%1 could not be written:
%2</source>
        <extracomment>The box when a file of the plot could not be written; the reason follows.</extracomment>
        <translation>%1 파일을 쓸 수 없습니다:
%2</translation>
    </message>
</context>
<context>
    <name>CPortSettingsDlg</name>
    <message>
        <source>0과 1000 사이의 정수를 입력하십시오.</source>
        <extracomment>The TX Interval (ms) field holds a number outside 1 ... 1000.</extracomment>
        <translation>0과 1000 사이의 정수를 입력하십시오.</translation>
    </message>
</context>
<context>
    <name>CTermFindBar</name>
    <message>
        <source>Match case</source>
        <translation>대소문자 구분</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>찾을 내용</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>찾기</translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>이전 항목</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>이전 항목 (Shift+F3)</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>다음 항목</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>다음 항목 (F3)</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>찾은 항목</translation>
    </message>
    <message>
        <source>Close find</source>
        <translation>찾기 닫기</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>닫기 (Esc)</translation>
    </message>
    <message>
        <source>Odd number of hex digits</source>
        <translation>16진수 자릿수가 홀수입니다</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>찾은 항목 없음</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%2개 중 %1</translation>
    </message>
    <message numerus="yes">
        <source>%n matches</source>
        <translation>
            <numerusform>%n개 찾음</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CTermView</name>
    <message>
        <source>Save As</source>
        <translation>다른 이름으로 저장</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>텍스트 파일 (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>모든 파일 (*)</translation>
    </message>
    <message>
        <source>The pane could not be saved to %1:
%2</source>
        <translation>창의 내용을 %1에 저장하지 못했습니다:
%2</translation>
    </message>
    <message>
        <source>Wrap lines</source>
        <translation>자동 줄 바꿈</translation>
    </message>
    <message>
        <source>Time stamps</source>
        <translation>시간 표시</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>다른 이름으로 저장...</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>찾기...</translation>
    </message>
</context>
<context>
    <name>CTerminalDlg</name>
    <message>
        <source>Port Closed</source>
        <extracomment>The port state at the bottom left of the main window.</extracomment>
        <translation>Port Closed</translation>
    </message>
    <message>
        <source>RX pane</source>
        <translation>RX 창</translation>
    </message>
    <message>
        <source>TX pane</source>
        <translation>TX 창</translation>
    </message>
    <message>
        <source>시리얼 연결에 실패하였습니다.
</source>
        <extracomment>The first line of the box; the reason why follows on the next line.</extracomment>
        <translation>시리얼 연결에 실패하였습니다.
</translation>
    </message>
    <message>
        <source>시리얼 통신 연결에 성공하였습니다.</source>
        <translation>시리얼 통신 연결에 성공하였습니다.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>by server</source>
        <extracomment>In the status row&apos;s rate, data bits, parity and stop bits fields of a raw TCP (tcp://) port, whose server&apos;s configuration sets them. At most about 9 characters: the field holds &quot;115200&quot;.</extracomment>
        <translation>서버 설정</translation>
    </message>
    <message>
        <source>시리얼 통신 해제에 성공하였습니다.</source>
        <translation>시리얼 통신 해제에 성공하였습니다.</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>시리얼 연결이 끊어졌습니다.
</source>
        <extracomment>The first line of the box; the reason why follows on the next line.</extracomment>
        <translation>시리얼 연결이 끊어졌습니다.
</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>흐름 제어</translation>
    </message>
    <message>
        <source>Flow control: %1</source>
        <translation>흐름 제어: %1</translation>
    </message>
    <message>
        <source>Break: %1</source>
        <translation>브레이크: %1</translation>
    </message>
    <message>
        <source>Start Log...</source>
        <translation>로그 시작...</translation>
    </message>
    <message>
        <source>Stop Log</source>
        <translation>로그 중지</translation>
    </message>
    <message>
        <source>Text log (*.log)</source>
        <translation>텍스트 로그 (*.log)</translation>
    </message>
    <message>
        <source>Raw bytes (*.bin)</source>
        <translation>원시 바이트 (*.bin)</translation>
    </message>
    <message>
        <source>Start Log</source>
        <translation>로그 시작</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>로그</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1이(가) 이미 있습니다.
바꾸시겠습니까?</translation>
    </message>
    <message>
        <source>The log file %1 could not be opened:
%2</source>
        <translation>로그 파일 %1을(를) 열 수 없습니다:
%2</translation>
    </message>
    <message>
        <source>Logging to %1 stopped: %2.
Bytes written to the file: %3.</source>
        <translation>%1에 로그 기록이 중지되었습니다: %2.
파일에 쓴 바이트: %3.</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>디스크가 가득 찼습니다</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>권한이 없습니다</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>폴더가 없습니다</translation>
    </message>
    <message>
        <source>Logging to %1</source>
        <translation>로그 기록 중: %1</translation>
    </message>
    <message>
        <source>Type</source>
        <extracomment>Column of the multi-data list: the packet&apos;s notation, ASCII or HEX.</extracomment>
        <translation>Type</translation>
    </message>
    <message>
        <source>Value</source>
        <extracomment>Column of the multi-data list: the packet&apos;s bytes.</extracomment>
        <translation>Value</translation>
    </message>
    <message>
        <source>Send row %1</source>
        <extracomment>What a screen reader says for a row&apos;s check box; %1 is the row number.</extracomment>
        <translation>%1번 줄 전송</translation>
    </message>
    <message>
        <source>Send all rows</source>
        <translation>모든 줄 전송</translation>
    </message>
    <message>
        <source>You must check only one.</source>
        <extracomment>Update needs exactly one ticked row of the multi-data list.</extracomment>
        <translation>You must check only one.</translation>
    </message>
    <message>
        <source>전송할 Data가 현재 존재하지 않습니다.</source>
        <translation>전송할 Data가 현재 존재하지 않습니다.</translation>
    </message>
    <message>
        <source>Wireless UART 실행 시 임의로 선택하실 수 없습니다.</source>
        <extracomment>The box cannot be changed while the Wireless UART window is open.</extracomment>
        <translation>Wireless UART 실행 시 임의로 선택하실 수 없습니다.</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>STOP</source>
        <extracomment>The SEND button while periodic or list sending runs: pressing it stops.</extracomment>
        <translation>STOP</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SEND</translation>
    </message>
    <message>
        <source>Serial이 연결되지 않았습니다.</source>
        <translation>Serial이 연결되지 않았습니다.</translation>
    </message>
    <message>
        <source>Waiting for XON</source>
        <translation>XON 대기 중</translation>
    </message>
    <message>
        <source>Waiting for CTS</source>
        <translation>CTS 대기 중</translation>
    </message>
    <message>
        <source>The transmission was cut short: %1</source>
        <translation>전송이 중간에 끊어졌습니다: %1</translation>
    </message>
    <message>
        <source>The transmission was ended while the line held it: %1</source>
        <translation>회선이 전송을 막고 있는 동안 전송이 종료되었습니다: %1</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The device refused the write (%1): %2</source>
        <translation>장치가 쓰기를 거부했습니다(%1): %2</translation>
    </message>
    <message>
        <source>Multi-Packet Data 전송시 임의로 선택하실 수 없습니다.</source>
        <extracomment>The TX notation cannot be switched while the list of packets is being sent.</extracomment>
        <translation>Multi-Packet Data 전송시 임의로 선택하실 수 없습니다.</translation>
    </message>
    <message>
        <source>the file was deleted</source>
        <translation>파일이 삭제되었습니다</translation>
    </message>
    <message>
        <source>its folder was removed</source>
        <translation>파일의 폴더가 삭제되었습니다</translation>
    </message>
    <message>
        <source>the file was renamed or moved</source>
        <translation>파일의 이름이 바뀌었거나 파일이 옮겨졌습니다</translation>
    </message>
    <message>
        <source>its folder was renamed or moved</source>
        <translation>파일의 폴더 이름이 바뀌었거나 폴더가 옮겨졌습니다</translation>
    </message>
    <message>
        <source>another file has taken its place</source>
        <translation>같은 이름의 다른 파일이 그 자리에 있습니다</translation>
    </message>
    <message>
        <source>no program opened the pipe for reading</source>
        <translation>파이프를 읽으려고 연 프로그램이 없습니다</translation>
    </message>
    <message>
        <source>the program reading the pipe did not keep up with the data</source>
        <translation>파이프를 읽는 프로그램이 데이터를 따라가지 못했습니다</translation>
    </message>
    <message>
        <source>the program reading the pipe closed it</source>
        <translation>파이프를 읽던 프로그램이 파이프를 닫았습니다</translation>
    </message>
    <message>
        <source>waiting for a reader</source>
        <translation>읽는 프로그램을 기다리는 중</translation>
    </message>
    <message>
        <source>Logging to %1 once a program opens it for reading</source>
        <translation>프로그램이 %1을(를) 읽으려고 열면 로그를 기록합니다</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <extracomment>In the status row&apos;s port field while a network port connects.</extracomment>
        <translation>연결 중…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>The Connection button while a network port connects: pressing it ends the attempt.</extracomment>
        <translation>취소</translation>
    </message>
    <message>
        <source>port lost %1: %2</source>
        <extracomment>A line of the RX pane: the port&apos;s device went away at this time, for this reason.</extracomment>
        <translation>포트 끊김 %1: %2</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <extracomment>The status row&apos;s port field while the window waits for a lost port&apos;s device.</extracomment>
        <translation>기다리는 중…</translation>
    </message>
    <message>
        <source>port back %1</source>
        <extracomment>A line of the RX pane: the lost port&apos;s device came back and was opened at this time.</extracomment>
        <translation>포트 다시 연결 %1</translation>
    </message>
    <message>
        <source>A transmission is waiting for the line. It goes on when the line lets it; STOP or Disconnect ends it.</source>
        <translation>전송이 라인을 기다리고 있습니다. 라인이 허용하면 계속 전송되며, STOP 또는 Disconnect로 끝낼 수 있습니다.</translation>
    </message>
    <message>
        <source>%1, receiving held back</source>
        <translation>%1, 수신 보류 중</translation>
    </message>
    <message>
        <source>Logging to %1; the disk is slower than the line, so receiving waits for it</source>
        <translation>로그 기록 중: %1. 디스크가 회선보다 느려서 수신이 디스크를 기다립니다</translation>
    </message>
    <message>
        <source>Send File...</source>
        <translation>파일 보내기...</translation>
    </message>
    <message>
        <source>Receive File...</source>
        <translation>파일 받기...</translation>
    </message>
    <message>
        <source>A file transfer is using the line. Nothing else is sent until it has ended or is cancelled.</source>
        <extracomment>SEND (or periodic or list sending) while File &gt; Send File... or Receive File... runs.</extracomment>
        <translation>파일 전송이 회선을 쓰고 있습니다. 전송이 끝나거나 취소될 때까지 다른 것은 전송하지 않습니다.</translation>
    </message>
    <message>
        <source>The server&apos;s configuration sets the line (rate, data bits, parity, stop bits); the settings chosen here do not reach the device.</source>
        <extracomment>Under the success line of a raw TCP (tcp://) port&apos;s connection.</extracomment>
        <translation>회선(속도, 데이터 비트, 패리티, 정지 비트)은 서버의 설정이 정합니다. 여기서 선택한 설정은 장치에 전달되지 않습니다.</translation>
    </message>
    <message>
        <source>COM %1 is gone</source>
        <extracomment>The status row&apos;s spare field while the window waits for a lost port&apos;s device. At most about 15 characters: the field holds &quot;Waiting for XON&quot;.</extracomment>
        <translation>COM %1 끊김</translation>
    </message>
    <message>
        <source>Multi-Data list</source>
        <translation>Multi-Data 목록</translation>
    </message>
    <message>
        <source>COM %1 is gone. Nothing is sent until it is back; the window waits for it.</source>
        <extracomment>SEND while Reconnect Automatically waits for the lost port&apos;s device.</extracomment>
        <translation>COM %1의 연결이 끊어졌습니다. 포트가 돌아올 때까지 아무것도 전송하지 않습니다. 창은 포트를 기다립니다.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n byte(s) went out.</source>
        <extracomment>How much of a transmission reached the line: &quot;120 of 200 bytes went out.&quot;</extracomment>
        <translation>
            <numerusform>%n바이트 중 %1바이트를 전송했습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>The line took no more bytes, so the transmission stopped: %1
Without flow control the program does not wait for a device that stops taking bytes; if the device holds the line back, choose Line &gt; Flow control.</source>
        <translation>회선이 더 이상 바이트를 받지 않아 전송을 중단했습니다: %1
흐름 제어가 없으면 바이트를 받지 않는 장치를 기다리지 않습니다. 장치가 회선을 멈춰 세운다면 회선 &gt; 흐름 제어를 선택하십시오.</translation>
    </message>
    <message>
        <source>The other line settings were left as the device had them.</source>
        <translation>회선의 나머지 설정은 장치의 설정 그대로 두었습니다.</translation>
    </message>
    <message>
        <source>The line could not be set as chosen; the port stays connected.
%1</source>
        <extracomment>Box after a line operation (flow control, DTR, RTS, break) failed; the reasons follow on lines of their own.</extracomment>
        <translation>회선을 선택한 대로 설정하지 못했습니다. 포트는 연결된 채로 있습니다.
%1</translation>
    </message>
</context>
<context>
    <name>CTxDataDlg</name>
    <message>
        <source>Notation</source>
        <translation>표기</translation>
    </message>
    <message>
        <source>Packet</source>
        <translation>패킷</translation>
    </message>
    <message>
        <source>You must have one more data.</source>
        <extracomment>OK in TX DATA with an empty packet.</extracomment>
        <translation>You must have one more data.</translation>
    </message>
</context>
<context>
    <name>CWirelessUartDlg</name>
    <message>
        <source>Serial이 연결되지 않았습니다.</source>
        <translation>Serial이 연결되지 않았습니다.</translation>
    </message>
    <message>
        <source>Status 응답이 없습니다.</source>
        <extracomment>The module sent no status answer in time.</extracomment>
        <translation>Status 응답이 없습니다.</translation>
    </message>
    <message>
        <source>수행에 실패하였습니다. [STATUS 0x%1]</source>
        <extracomment>The module&apos;s status answer reports a failure; %1 is its status code in hexadecimal.</extracomment>
        <translation>수행에 실패하였습니다. [STATUS 0x%1]</translation>
    </message>
    <message>
        <source>information 응답이 없습니다.</source>
        <extracomment>The module sent no information answer (the value read) in time.</extracomment>
        <translation>information 응답이 없습니다.</translation>
    </message>
    <message>
        <source>Start READ-ALL</source>
        <translation>Start READ-ALL</translation>
    </message>
    <message>
        <source>Stop READ-ALL</source>
        <translation>Stop READ-ALL</translation>
    </message>
    <message>
        <source>Wakeup Period(s)</source>
        <extracomment>Label of a register row for a QT500 module: the wake-up period in seconds.</extracomment>
        <translation>Wakeup Period(s)</translation>
    </message>
    <message>
        <source>Save DSN in FLASH</source>
        <extracomment>Label of the same register row for an NX500M module.</extracomment>
        <translation>Save DSN in FLASH</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>The security key in %1 ([wireless] default_security_key) is not %2 hexadecimal byte pairs; the key field starts with the build&apos;s default key.</source>
        <translation>%1의 보안 키([wireless] default_security_key)가 16진수 바이트 %2개가 아닙니다. 키 필드는 빌드 기본 키로 시작합니다.</translation>
    </message>
    <message>
        <source>Busy indicator</source>
        <translation>작업 중 표시</translation>
    </message>
    <message>
        <source>Wait for status answers</source>
        <translation>Status 응답 대기</translation>
    </message>
    <message>
        <source>Device type</source>
        <translation>장치 종류</translation>
    </message>
    <message>
        <source>The settings file %1 %2, so the enable code in it cannot be read; nothing was sent.</source>
        <translation>설정 파일 %1: %2. 그래서 파일의 인에이블 코드를 읽을 수 없어 아무것도 전송하지 않았습니다.</translation>
    </message>
    <message>
        <source>The enable code in %1 ([wireless] enable_code) is not %2 hexadecimal byte pairs; nothing was sent.</source>
        <extracomment>%1 is the settings file&apos;s path, %2 the number of byte pairs the code has.</extracomment>
        <translation>%1의 인에이블 코드([wireless] enable_code)가 16진수 바이트 %2개가 아닙니다. 아무것도 전송하지 않았습니다.</translation>
    </message>
    <message>
        <source>%1 write</source>
        <translation>%1 쓰기</translation>
    </message>
    <message>
        <source>%1 read</source>
        <translation>%1 읽기</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>Two settings of one register row, such as &quot;DSN-Filter and AckReq&quot;.</extracomment>
        <translation>%1 및 %2</translation>
    </message>
    <message>
        <source>WRITE %1</source>
        <extracomment>What a screen reader says for a row&apos;s WRITE button; %1 is the row&apos;s label.</extracomment>
        <translation>WRITE %1</translation>
    </message>
    <message>
        <source>READ %1</source>
        <extracomment>What a screen reader says for a row&apos;s READ button; %1 is the row&apos;s label.</extracomment>
        <translation>READ %1</translation>
    </message>
    <message>
        <source>%1 (bit %2)</source>
        <extracomment>A screen reader&apos;s name for one of several MODE/OPTION bits of the same label; %1 is the label (&quot;OPTION : reserved&quot;), %2 the bit number in its byte (0-7).</extracomment>
        <translation>%1 (비트 %2)</translation>
    </message>
    <message>
        <source>Write All and Verify</source>
        <translation>전체 쓰기 후 확인</translation>
    </message>
    <message>
        <source>Write All</source>
        <translation>전체 쓰기</translation>
    </message>
    <message>
        <source>Then save to FLASH (FLASH Save)</source>
        <extracomment>Tick in the Write All confirmation: the FLASH Save register is written last.</extracomment>
        <translation>마지막에 FLASH에 저장 (FLASH Save)</translation>
    </message>
    <message>
        <source>%1: wrote %2, read %3</source>
        <extracomment>One register whose value read back differs: its name, the value written, read.</extracomment>
        <translation>%1: 쓴 값 %2, 읽은 값 %3</translation>
    </message>
    <message>
        <source>The security key in its field is written too.</source>
        <translation>키 필드의 보안 키도 씁니다.</translation>
    </message>
    <message numerus="yes">
        <source>Write %n register(s) from the write fields to the module, then read them back and compare?</source>
        <translation>
            <numerusform>쓰기 필드의 레지스터 %n개를 모듈에 쓴 다음 다시 읽어 비교하시겠습니까?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Write %n register(s) from the write fields to the module?</source>
        <translation>
            <numerusform>쓰기 필드의 레지스터 %n개를 모듈에 쓰시겠습니까?</numerusform>
        </translation>
    </message>
    <message>
        <source>Write All has nothing to write: no write field holds a value loaded from a profile or typed since the window opened.</source>
        <translation>Write All로 쓸 것이 없습니다: 창을 연 뒤 프로필에서 불러오거나 입력한 값이 있는 쓰기 필드가 없습니다.</translation>
    </message>
    <message numerus="yes">
        <source>Write All was stopped after %n of its registers.</source>
        <extracomment>%n is a number of registers.</extracomment>
        <translation>
            <numerusform>Write All이 레지스터 %n개 뒤에 중지되었습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written, and each reads back as written.</source>
        <extracomment>%n is the number of registers written and read back.</extracomment>
        <translation>
            <numerusform>레지스터 %n개를 썼으며, 모두 쓴 값 그대로 다시 읽혔습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written.</source>
        <extracomment>%n is the number of registers written.</extracomment>
        <translation>
            <numerusform>레지스터 %n개를 썼습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were sent. Without status answers (No Waiting Status) it is not known whether the module took them.</source>
        <extracomment>No Waiting Status: the writes went out, but no status answer was awaited.</extracomment>
        <translation>
            <numerusform>레지스터 %n개를 보냈습니다. Status 응답이 없으므로(No Wating Status) 모듈이 받아들였는지는 알 수 없습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>No register was written.</source>
        <extracomment>What a Write All that failed did before the register it stopped at.</extracomment>
        <translation>쓴 레지스터가 없습니다.</translation>
    </message>
    <message numerus="yes">
        <source>The %n register(s) before it were written.</source>
        <translation>
            <numerusform>그 앞의 레지스터 %n개는 썼습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The %n register(s) before it were sent.</source>
        <translation>
            <numerusform>그 앞의 레지스터 %n개는 보냈습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>Write All stopped at %1: %2
%3</source>
        <extracomment>%1 is the register&apos;s name, %2 the reason (the box a WRITE would show), %3 what was written before it.</extracomment>
        <translation>Write All이 %1에서 멈췄습니다: %2
%3</translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written, but reading back %1 failed: %2</source>
        <extracomment>%1 is the register whose READ failed, %2 the reason (the box a READ would show).</extracomment>
        <translation>
            <numerusform>레지스터 %n개를 썼지만 %1을(를) 다시 읽지 못했습니다: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written; the reading back was stopped, so nothing was compared.</source>
        <translation>
            <numerusform>레지스터 %n개를 썼습니다. 다시 읽기가 중지되어 아무것도 비교하지 않았습니다.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) read back differ from what was written:
%1</source>
        <extracomment>%n is the number of registers that differ, %1 one line for each.</extracomment>
        <translation>
            <numerusform>다시 읽은 레지스터 %n개가 쓴 값과 다릅니다:
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 needs %n hexadecimal byte pair(s); nothing was written.</source>
        <extracomment>%1 is the label of the register row whose field is too short, %n the number of byte pairs the field takes.</extracomment>
        <translation>
            <numerusform>%1에는 16진수 바이트 %n개가 필요합니다. 아무것도 쓰지 않았습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>Left unchanged on the module, because their write fields hold no value loaded from a profile or typed: %1.</source>
        <extracomment>%1 is a list of registers, separated by commas.</extracomment>
        <translation>쓰기 필드에 프로필에서 불러오거나 입력한 값이 없어 모듈에 있는 그대로 둡니다: %1.</translation>
    </message>
    <message>
        <source>Also left unchanged, because only some of their write fields hold a value loaded or typed (a write takes them all): %1.</source>
        <extracomment>%1 is a list of registers whose write takes several fields, separated by commas.</extracomment>
        <translation>쓰기 필드 중 일부에만 불러오거나 입력한 값이 있어 이것들도 그대로 둡니다(쓰기는 모든 필드를 함께 씁니다): %1.</translation>
    </message>
    <message>
        <source>The security key is left unchanged on the module: its field holds the window&apos;s default key, not one loaded from a profile or typed.</source>
        <translation>보안 키는 모듈에 있는 그대로 둡니다: 키 필드에는 프로필에서 불러오거나 입력한 키가 아니라 창의 기본 키가 있습니다.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Qt&apos;s platform plugin (xcb, wayland, offscreen ...).</source>
        <translation>Qt의 플랫폼 플러그인 (xcb, wayland, offscreen ...).</translation>
    </message>
    <message>
        <source>Path to the platform plugins.</source>
        <translation>플랫폼 플러그인의 경로.</translation>
    </message>
    <message>
        <source>Platform theme.</source>
        <translation>플랫폼 테마.</translation>
    </message>
    <message>
        <source>An additional plugin to load.</source>
        <translation>추가로 불러올 플러그인.</translation>
    </message>
    <message>
        <source>The X display (xcb), like :0.</source>
        <translation>X 디스플레이 (xcb), 예: :0.</translation>
    </message>
    <message>
        <source>Geometry of the main window, like 600x700+50+50.</source>
        <translation>메인 창의 위치와 크기, 예: 600x700+50+50.</translation>
    </message>
    <message>
        <source>Same as -qwindowgeometry (xcb).</source>
        <translation>-qwindowgeometry와 같습니다 (xcb).</translation>
    </message>
    <message>
        <source>Title of the first window.</source>
        <translation>첫 창의 제목.</translation>
    </message>
    <message>
        <source>Same as -qwindowtitle (xcb).</source>
        <translation>-qwindowtitle과 같습니다 (xcb).</translation>
    </message>
    <message>
        <source>Default window icon.</source>
        <translation>기본 창 아이콘.</translation>
    </message>
    <message>
        <source>Same as -qwindowicon (xcb).</source>
        <translation>-qwindowicon과 같습니다 (xcb).</translation>
    </message>
    <message>
        <source>The window class&apos;s instance name (xcb).</source>
        <translation>창 클래스의 인스턴스 이름 (xcb).</translation>
    </message>
    <message>
        <source>The X visual to use (xcb).</source>
        <translation>사용할 X 비주얼 (xcb).</translation>
    </message>
    <message>
        <source>Never grab the mouse or keyboard (xcb).</source>
        <translation>마우스나 키보드를 잡지 않습니다 (xcb).</translation>
    </message>
    <message>
        <source>Grab even under a debugger (xcb).</source>
        <translation>디버거 아래에서도 잡습니다 (xcb).</translation>
    </message>
    <message>
        <source>Widget style (Fusion, Windows ...).</source>
        <translation>위젯 스타일 (Fusion, Windows ...).</translation>
    </message>
    <message>
        <source>A Qt style sheet to apply.</source>
        <translation>적용할 Qt 스타일 시트.</translation>
    </message>
    <message>
        <source>Lay windows out right to left.</source>
        <translation>창을 오른쪽에서 왼쪽으로 배치합니다.</translation>
    </message>
    <message>
        <source>Session to restore.</source>
        <translation>복원할 세션.</translation>
    </message>
    <message>
        <source>Print the number of widgets left at the end.</source>
        <translation>끝날 때 남은 위젯 수를 출력합니다.</translation>
    </message>
    <message>
        <source>Load Qt&apos;s testability plugin.</source>
        <translation>Qt의 testability 플러그인을 불러옵니다.</translation>
    </message>
    <message>
        <source>QML debugger settings.</source>
        <translation>QML 디버거 설정.</translation>
    </message>
    <message>
        <source>Veltrix Terminal: a serial-port terminal for bringing up devices and configuring wireless UART modules.</source>
        <translation>Veltrix Terminal: 장치를 시리얼 포트로 시험하고 무선 UART 모듈을 설정하는 시리얼 터미널.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;: the program takes no file or port names; choose the port in the window.</source>
        <translation>알 수 없는 인수 &apos;%1&apos;: 이 프로그램은 파일이나 포트 이름을 받지 않습니다. 포트는 창에서 선택하십시오.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>&apos;%1 --help&apos;를 실행해 보십시오.</translation>
    </message>
    <message>
        <source>%1: no display was found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: xvfb-run -a %1</source>
        <extracomment>One line on standard error; %1 is the program&apos;s name.</extracomment>
        <translation>%1: 디스플레이를 찾을 수 없습니다 (DISPLAY와 WAYLAND_DISPLAY가 비어 있습니다). 데스크톱 세션에서 실행하거나, 보이지 않는 창으로 QT_QPA_PLATFORM=offscreen을 주거나, 가상 디스플레이에서 실행하십시오: xvfb-run -a %1</translation>
    </message>
    <message>
        <source>%1: the display cannot be opened (%2); start it from a desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: xvfb-run -a %1</source>
        <extracomment>One line on standard error; %1 is the program&apos;s name, %2 what named the display (&quot;DISPLAY=:9&quot;).</extracomment>
        <translation>%1: 디스플레이를 열 수 없습니다 (%2). 데스크톱 세션에서 실행하거나, 보이지 않는 창으로 QT_QPA_PLATFORM=offscreen을 주거나, 가상 디스플레이에서 실행하십시오: xvfb-run -a %1</translation>
    </message>
    <message>
        <source>Close the main window after &lt;ms&gt; milliseconds, as its close button does, and exit (to check an installation).</source>
        <translation>&lt;ms&gt; 밀리초 뒤에 닫기 단추처럼 메인 창을 닫고 끝냅니다 (설치 확인용).</translation>
    </message>
    <message>
        <source>--quit-after takes a number of milliseconds, not &apos;%1&apos;.</source>
        <translation>--quit-after에는 &apos;%1&apos;이(가) 아니라 밀리초 수가 필요합니다.</translation>
    </message>
</context>
<context>
    <name>DataExchange</name>
    <message>
        <source>정수를 입력하십시오.</source>
        <extracomment>An integer field holds something else.</extracomment>
        <translation>정수를 입력하십시오.</translation>
    </message>
</context>
<context>
    <name>DialogTemplate</name>
    <message>
        <source>Veltrix Terminal</source>
        <translation>Veltrix Terminal</translation>
    </message>
    <message>
        <source>Veltrix Terminal Program</source>
        <translation>Veltrix Terminal Program</translation>
    </message>
    <message>
        <source>Veltrix Inc. - wireless UART tools</source>
        <translation>Veltrix Inc. - 무선 UART 도구</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>https://veltrix.example/terminal</source>
        <translation>https://veltrix.example/terminal</translation>
    </message>
    <message>
        <source>History</source>
        <translation>변경 이력</translation>
    </message>
    <message>
        <source>Serial Configuration</source>
        <translation>Serial Configuration</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Rates</source>
        <translation>Rates</translation>
    </message>
    <message>
        <source>Serial Communication</source>
        <translation>Serial Communication</translation>
    </message>
    <message>
        <source>TX Interval (ms)</source>
        <translation>TX Interval (ms)</translation>
    </message>
    <message>
        <source>TX Interval in ms</source>
        <translation>TX 간격 (ms)</translation>
    </message>
    <message>
        <source>Veltrix  Inc. - </source>
        <translation>Veltrix  Inc. - </translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Periodic</source>
        <translation>Periodic</translation>
    </message>
    <message>
        <source>ASCII</source>
        <translation>ASCII</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>[ms]</source>
        <translation>[ms]</translation>
    </message>
    <message>
        <source>Immediately</source>
        <translation>Immediately</translation>
    </message>
    <message>
        <source>&lt; TX &gt;</source>
        <translation>&lt; TX &gt;</translation>
    </message>
    <message>
        <source>Line Feed in Hex Mode</source>
        <translation>Line Feed in Hex Mode</translation>
    </message>
    <message>
        <source>&lt; RX &gt;</source>
        <translation>&lt; RX &gt;</translation>
    </message>
    <message>
        <source>SEND</source>
        <translation>SEND</translation>
    </message>
    <message>
        <source>Interval(ms)</source>
        <translation>Interval(ms)</translation>
    </message>
    <message>
        <source>List1</source>
        <translation>List1</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Multi-Data</source>
        <translation>Multi-Data</translation>
    </message>
    <message>
        <source>RET</source>
        <translation>RET</translation>
    </message>
    <message>
        <source>Period [ms]</source>
        <translation>주기 [ms]</translation>
    </message>
    <message>
        <source>TX ASCII</source>
        <translation>TX ASCII</translation>
    </message>
    <message>
        <source>TX HEX</source>
        <translation>TX HEX</translation>
    </message>
    <message>
        <source>Veltrix logo</source>
        <translation>Veltrix 로고</translation>
    </message>
    <message>
        <source>RX ASCII</source>
        <translation>RX ASCII</translation>
    </message>
    <message>
        <source>RX HEX</source>
        <translation>RX HEX</translation>
    </message>
    <message>
        <source>TX data</source>
        <translation>TX 데이터</translation>
    </message>
    <message>
        <source>Port state</source>
        <translation>포트 상태</translation>
    </message>
    <message>
        <source>Connected since</source>
        <translation>연결 시각</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>상태</translation>
    </message>
    <message>
        <source>Interval between packets [ms]</source>
        <translation>패킷 사이 간격 [ms]</translation>
    </message>
    <message>
        <source>TX DATA</source>
        <translation>TX DATA</translation>
    </message>
    <message>
        <source>:: Wireless UART ::</source>
        <translation>:: Wireless UART ::</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Static</translation>
    </message>
    <message>
        <source>No Wating Status</source>
        <translation>No Wating Status</translation>
    </message>
    <message>
        <source>Waiting Status</source>
        <translation>Waiting Status</translation>
    </message>
    <message>
        <source>Enable READ/WRITE</source>
        <translation>Enable READ/WRITE</translation>
    </message>
    <message>
        <source>Enable Status Return</source>
        <translation>Enable Status Return</translation>
    </message>
    <message>
        <source>Start READ-ALL</source>
        <translation>Start READ-ALL</translation>
    </message>
    <message>
        <source>Channel</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>WRITE</source>
        <translation>WRITE</translation>
    </message>
    <message>
        <source>READ</source>
        <translation>READ</translation>
    </message>
    <message>
        <source>Transmit Power</source>
        <translation>Transmit Power</translation>
    </message>
    <message>
        <source>Netwokr ID</source>
        <translation>Netwokr ID</translation>
    </message>
    <message>
        <source>Destination Address</source>
        <translation>Destination Address</translation>
    </message>
    <message>
        <source>Device Address</source>
        <translation>Device Address</translation>
    </message>
    <message>
        <source>DSN-Filter</source>
        <translation>DSN-Filter</translation>
    </message>
    <message>
        <source>AckReq</source>
        <translation>AckReq</translation>
    </message>
    <message>
        <source>Max Payload Length</source>
        <translation>Max Payload Length</translation>
    </message>
    <message>
        <source>ChannelAccess Retry</source>
        <translation>ChannelAccess Retry</translation>
    </message>
    <message>
        <source>NoAck Retry</source>
        <translation>NoAck Retry</translation>
    </message>
    <message>
        <source>Transmit Number</source>
        <translation>Transmit Number</translation>
    </message>
    <message>
        <source>Inter-Pkt Duration(ms)</source>
        <translation>Inter-Pkt Duration(ms)</translation>
    </message>
    <message>
        <source>Active Time(ms)</source>
        <translation>Active Time(ms)</translation>
    </message>
    <message>
        <source>Security Suite</source>
        <translation>Security Suite</translation>
    </message>
    <message>
        <source>Security Key</source>
        <translation>Security Key</translation>
    </message>
    <message>
        <source>Serial BPS</source>
        <translation>Serial BPS</translation>
    </message>
    <message>
        <source>MODE : RX-Opcode</source>
        <translation>MODE : RX-Opcode</translation>
    </message>
    <message>
        <source>MODE : RX-Net ID</source>
        <translation>MODE : RX-Net ID</translation>
    </message>
    <message>
        <source>MODE : RX-Dev Addr</source>
        <translation>MODE : RX-Dev Addr</translation>
    </message>
    <message>
        <source>MODE : RX-SUM</source>
        <translation>MODE : RX-SUM</translation>
    </message>
    <message>
        <source>MODE : TX-Opcode</source>
        <translation>MODE : TX-Opcode</translation>
    </message>
    <message>
        <source>MODE : TX-SUM</source>
        <translation>MODE : TX-SUM</translation>
    </message>
    <message>
        <source>MODE : reserved</source>
        <translation>MODE : reserved</translation>
    </message>
    <message>
        <source>MODE : Status Return</source>
        <translation>MODE : Status Return</translation>
    </message>
    <message>
        <source>OPTION : Read/Write Disable</source>
        <translation>OPTION : Read/Write Disable</translation>
    </message>
    <message>
        <source>OPTION : PowerDown Enable</source>
        <translation>OPTION : PowerDown Enable</translation>
    </message>
    <message>
        <source>OPTION : reserved</source>
        <translation>OPTION : reserved</translation>
    </message>
    <message>
        <source>OPTION : OPTION Freezing</source>
        <translation>OPTION : OPTION Freezing</translation>
    </message>
    <message>
        <source>FLASH Save</source>
        <translation>FLASH Save</translation>
    </message>
    <message>
        <source>* All numbers are Hexadecimal !!!</source>
        <translation>* All numbers are Hexadecimal !!!</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>FileTransfer</name>
    <message>
        <source>XMODEM, YMODEM and ZMODEM need the programs sz and rz, which are not installed.
Install the package lrzsz (sudo apt install lrzsz).</source>
        <translation>XMODEM, YMODEM, ZMODEM에는 sz와 rz 프로그램이 필요하지만 설치되어 있지 않습니다.
lrzsz 패키지를 설치하십시오 (sudo apt install lrzsz).</translation>
    </message>
    <message>
        <source>File Transfer</source>
        <translation>파일 전송</translation>
    </message>
    <message>
        <source>Raw (the file as it is)</source>
        <translation>Raw (파일 그대로)</translation>
    </message>
    <message>
        <source>Send File</source>
        <translation>파일 보내기</translation>
    </message>
    <message>
        <source>Send the file by:</source>
        <translation>파일 전송 방식:</translation>
    </message>
    <message>
        <source>Receive File</source>
        <translation>파일 받기</translation>
    </message>
    <message>
        <source>Receive the file by:</source>
        <translation>파일 수신 방식:</translation>
    </message>
    <message>
        <source>Receive Files Into</source>
        <translation>파일을 받을 폴더</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 파일을 열 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Sending %1</source>
        <translation>%1 전송 중</translation>
    </message>
    <message>
        <source>The program %1 of the package lrzsz is not installed.</source>
        <translation>lrzsz 패키지의 %1 프로그램이 설치되어 있지 않습니다.</translation>
    </message>
    <message>
        <source>The transfer could not start: %1</source>
        <translation>전송을 시작할 수 없습니다: %1</translation>
    </message>
    <message>
        <source>Sending %1 by %2</source>
        <translation>%2(으)로 %1 전송 중</translation>
    </message>
    <message>
        <source>Receiving into %1 by %2</source>
        <translation>%2(으)로 %1에 수신 중</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>취소하는 중...</translation>
    </message>
    <message>
        <source>The line is held: waiting for XON</source>
        <translation>회선이 멈춰 있습니다: XON을 기다리는 중</translation>
    </message>
    <message>
        <source>The line is held: waiting for CTS</source>
        <translation>회선이 멈춰 있습니다: CTS를 기다리는 중</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>취소됨</translation>
    </message>
    <message>
        <source>the port closed</source>
        <translation>포트가 닫힘</translation>
    </message>
    <message>
        <source>the device refused the write: %1</source>
        <translation>장치가 쓰기를 거부함: %1</translation>
    </message>
    <message>
        <source>the line took no more bytes</source>
        <translation>회선이 더 이상 바이트를 받지 않음</translation>
    </message>
    <message>
        <source>the file could not be read: %1</source>
        <translation>파일을 읽을 수 없음: %1</translation>
    </message>
    <message>
        <source>[sent %1: %2 of %3 bytes]</source>
        <extracomment>The TX pane&apos;s line after a file was sent as it is: &quot;[sent firmware.bin: 131072 of 131072 bytes]&quot;, with why it stopped behind a comma when it did not go out whole.</extracomment>
        <translation>[%1 전송: %3 바이트 중 %2 바이트]</translation>
    </message>
    <message>
        <source>[sent %1: %2 of %3 bytes, %4]</source>
        <translation>[%1 전송: %3 바이트 중 %2 바이트, %4]</translation>
    </message>
    <message>
        <source>Sending %1 stopped after %2 of %3 bytes: %4</source>
        <translation>%1 전송이 %3 바이트 중 %2 바이트 후 중단되었습니다: %4</translation>
    </message>
    <message>
        <source>the other side did not answer</source>
        <translation>상대편이 응답하지 않음</translation>
    </message>
    <message numerus="yes">
        <source>Nothing came from the other side within %n seconds: it did not start its part of the transfer.</source>
        <translation>
            <numerusform>%n초 안에 상대편에서 아무것도 오지 않았습니다: 상대편이 전송을 시작하지 않았습니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>the name %1 is outside the folder</source>
        <translation>%1 이름이 폴더 밖을 가리킴</translation>
    </message>
    <message>
        <source>The sender offered the file name %1, which leads outside the folder %2. The transfer was refused.</source>
        <translation>송신측이 보낸 파일 이름 %1은(는) %2 폴더 밖을 가리킵니다. 전송을 거부했습니다.</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 실패</translation>
    </message>
    <message>
        <source>The transfer failed. %1 said: %2</source>
        <translation>전송에 실패했습니다. %1의 메시지: %2</translation>
    </message>
    <message>
        <source>(nothing)</source>
        <translation>(없음)</translation>
    </message>
    <message>
        <source>%1 ended unexpectedly</source>
        <translation>%1이(가) 예기치 않게 종료됨</translation>
    </message>
    <message>
        <source>The program %1 ended unexpectedly (signal %2). The transfer is incomplete.</source>
        <translation>%1 프로그램이 예기치 않게 종료되었습니다 (시그널 %2). 전송이 완료되지 않았습니다.</translation>
    </message>
    <message>
        <source>[sent %1 by %2]</source>
        <extracomment>&quot;[sent firmware.bin by YMODEM]&quot;</extracomment>
        <translation>[%2(으)로 %1 전송]</translation>
    </message>
    <message>
        <source>[sending %1 by %2 stopped: %3]</source>
        <translation>[%2(으)로 %1 전송 중단: %3]</translation>
    </message>
    <message>
        <source>[received %1 by %2 into %3]</source>
        <extracomment>&quot;[received a.bin, b.bin by ZMODEM into /home/me/in]&quot;</extracomment>
        <translation>[%2(으)로 %1을(를) %3에 수신]</translation>
    </message>
    <message>
        <source>[receiving by %1 into %2 stopped: %3]</source>
        <translation>[%1(으)로 %2에 수신 중단: %3]</translation>
    </message>
    <message>
        <source>The serial port is not connected.</source>
        <translation>시리얼 포트가 연결되지 않았습니다.</translation>
    </message>
    <message>
        <source>The line took no more bytes, so the sending stopped.
Without flow control the program does not wait for a device that stops taking bytes; if the device holds the line back, choose Line &gt; Flow control.</source>
        <translation>회선이 더 이상 바이트를 받지 않아 전송을 중단했습니다.
흐름 제어가 없으면 바이트를 받지 않는 장치를 기다리지 않습니다. 장치가 회선을 멈춰 세운다면 회선 &gt; 흐름 제어를 선택하십시오.</translation>
    </message>
    <message>
        <source>A ZMODEM sender on the line is waiting to send files.
Receive them into %1?</source>
        <translation>회선의 ZMODEM 송신측이 파일을 보내려고 기다리고 있습니다.
%1 폴더로 받으시겠습니까?</translation>
    </message>
    <message>
        <source>Receive</source>
        <extracomment>The buttons of the box that offers to receive a ZMODEM sender&apos;s files: into the folder it names, into one chosen now, or not at all.</extracomment>
        <translation>받기</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>폴더 선택...</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>무시</translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>[interface] language is &quot;%1&quot;, not ko or en; the locale chooses the language.</source>
        <extracomment>A line of the settings file&apos;s box; %1 is the value the file gives.</extracomment>
        <translation>[interface] language 값이 &quot;%1&quot;입니다. ko 또는 en이어야 합니다. 언어는 로케일에 따라 정해집니다.</translation>
    </message>
</context>
<context>
    <name>LineMenu</name>
    <message>
        <source>Line</source>
        <translation>회선</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>흐름 제어</translation>
    </message>
    <message>
        <source>Keep device setting</source>
        <extracomment>Flow control: hardware flow control as the serial driver has it, XON/XOFF off.</extracomment>
        <translation>장치 설정 유지</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Flow control: none at all.</extracomment>
        <translation>없음</translation>
    </message>
    <message>
        <source>RTS/CTS</source>
        <translation>RTS/CTS</translation>
    </message>
    <message>
        <source>XON/XOFF</source>
        <translation>XON/XOFF</translation>
    </message>
    <message>
        <source>DTR</source>
        <extracomment>Menu item: the DTR output line is raised while checked.</extracomment>
        <translation>DTR</translation>
    </message>
    <message>
        <source>RTS</source>
        <extracomment>Menu item: the RTS output line is raised while checked.</extracomment>
        <translation>RTS</translation>
    </message>
    <message>
        <source>Send Break</source>
        <translation>브레이크 전송</translation>
    </message>
    <message>
        <source>A raw TCP port carries bytes only: it has no control channel for the line.</source>
        <translation>raw TCP 포트는 바이트만 전달하며 회선 제어 채널이 없습니다.</translation>
    </message>
    <message>
        <source>This device has no modem lines.</source>
        <translation>이 장치에는 모뎀 신호선이 없습니다.</translation>
    </message>
    <message>
        <source>Under RTS/CTS flow control the driver drives RTS.</source>
        <translation>RTS/CTS 흐름 제어에서는 드라이버가 RTS를 제어합니다.</translation>
    </message>
    <message>
        <source>Connect first.</source>
        <translation>먼저 연결하십시오.</translation>
    </message>
    <message>
        <source>A break is being sent.</source>
        <translation>브레이크를 전송하고 있습니다.</translation>
    </message>
    <message>
        <source>Reconnect Automatically</source>
        <extracomment>Menu item: while checked, a connection whose device goes away (unplugged, reset, a server that closes) waits for it and opens it again when it is back.</extracomment>
        <translation>자동으로 다시 연결</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not one of keep, none, rtscts or xonxoff.</source>
        <extracomment>A key of the settings file holds a value that names no choice.</extracomment>
        <translation>%1의 값 &quot;%2&quot;은(는) keep, none, rtscts, xonxoff 중 하나여야 합니다.</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not true or false.</source>
        <translation>%1의 값 &quot;%2&quot;은(는) true 또는 false여야 합니다.</translation>
    </message>
    <message>
        <source>In the settings file %1:
%2
The Line menu starts with its defaults for these.</source>
        <extracomment>The settings file&apos;s name, then one line for each key that means nothing.</extracomment>
        <translation>설정 파일 %1:
%2
회선 메뉴의 해당 항목은 기본값으로 시작합니다.</translation>
    </message>
</context>
<context>
    <name>MenuTemplate</name>
    <message>
        <source>Copy	Ctrl+C</source>
        <extracomment>The log pane&apos;s context menu; &amp; marks an access key, the text after the tab a shortcut.</extracomment>
        <translation>복사	Ctrl+C</translation>
    </message>
    <message>
        <source>Select All	Ctrl+A</source>
        <translation>모두 선택	Ctrl+A</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>File</source>
        <extracomment>The main window&apos;s menu bar.</extracomment>
        <translation>File</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Wireless UART</source>
        <translation>Wireless UART</translation>
    </message>
    <message>
        <source>Veltrix info...</source>
        <translation>Veltrix info...</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>About...</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Error</source>
        <extracomment>What a screen reader says for a message box&apos;s icon.</extracomment>
        <translation>오류</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>질문</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>정보</translation>
    </message>
</context>
<context>
    <name>ModemLamps</name>
    <message>
        <source>Modem lines</source>
        <translation>모뎀 신호선</translation>
    </message>
    <message>
        <source>%1 on</source>
        <extracomment>A modem line&apos;s state for screen readers: &quot;CTS on&quot;, &quot;DCD off&quot;.</extracomment>
        <translation>%1 켜짐</translation>
    </message>
    <message>
        <source>%1 off</source>
        <translation>%1 꺼짐</translation>
    </message>
</context>
<context>
    <name>ModuleProfile</name>
    <message>
        <source>The file is not JSON text (%1 at character %2).</source>
        <extracomment>%1 is the JSON reader&apos;s reason, %2 the character offset where it stopped.</extracomment>
        <translation>JSON 텍스트가 아닙니다 (%2번째 문자에서 %1).</translation>
    </message>
    <message>
        <source>The file is not a module profile (no JSON object).</source>
        <translation>모듈 프로필 파일이 아닙니다 (JSON 객체가 없습니다).</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is missing or not a whole number of 1 or more.</source>
        <translation>항목 &quot;%1&quot;이(가) 없거나 1 이상의 정수가 아닙니다.</translation>
    </message>
    <message>
        <source>The file has format version %1, from a newer program; this program reads format version %2 and older.</source>
        <extracomment>%1 is the file&apos;s format version, %2 the newest this program reads.</extracomment>
        <translation>파일의 형식 버전 %1은(는) 더 새 프로그램의 것입니다. 이 프로그램은 형식 버전 %2 이하만 읽습니다.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is missing or neither &quot;NX500M&quot; nor &quot;QT500&quot;.</source>
        <extracomment>%1 is the entry&apos;s name; NX500M and QT500 are the two device types.</extracomment>
        <translation>항목 &quot;%1&quot;이(가) 없거나 &quot;NX500M&quot;도 &quot;QT500&quot;도 아닙니다.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is missing or not an object.</source>
        <translation>항목 &quot;%1&quot;이(가) 없거나 객체가 아닙니다.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; is not one of this window&apos;s registers.</source>
        <translation>레지스터 &quot;%1&quot;은(는) 이 창의 레지스터가 아닙니다.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>그런 파일이 없습니다.</translation>
    </message>
    <message>
        <source>The file is larger than %1 KiB; a module profile is far smaller.</source>
        <extracomment>%1 is a size in KiB.</extracomment>
        <translation>파일이 %1 KiB보다 큽니다. 모듈 프로필은 훨씬 작습니다.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; is given twice.</source>
        <extracomment>%1 is the name of an entry or a register the file gives twice.</extracomment>
        <translation>레지스터 &quot;%1&quot;이(가) 두 번 있습니다.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is given twice.</source>
        <translation>항목 &quot;%1&quot;이(가) 두 번 있습니다.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is not one of a module profile&apos;s entries (format_version, device_type, registers).</source>
        <extracomment>%1 is the file&apos;s entry; the three names after it are a profile&apos;s entries.</extracomment>
        <translation>항목 &quot;%1&quot;은(는) 모듈 프로필의 항목(format_version, device_type, registers)이 아닙니다.</translation>
    </message>
    <message>
        <source>The value of the register &quot;%1&quot; is not hexadecimal byte pairs.</source>
        <translation>레지스터 &quot;%1&quot;의 값이 16진수 바이트가 아닙니다.</translation>
    </message>
    <message numerus="yes">
        <source>The register &quot;%1&quot; takes %n byte pair(s), not %2.</source>
        <extracomment>%1 is the register&apos;s name, %n the number of byte pairs it takes, %2 the number the file gives.</extracomment>
        <translation>
            <numerusform>레지스터 &quot;%1&quot;의 값은 %n바이트여야 하는데 %2바이트입니다.</numerusform>
        </translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>일반 파일이 아닙니다.</translation>
    </message>
</context>
<context>
    <name>PlotMenu</name>
    <message>
        <source>Plot</source>
        <extracomment>Tools menu item that opens the plot window.</extracomment>
        <translation>플롯</translation>
    </message>
</context>
<context>
    <name>PortError</name>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>데이터 비트 %1, 패리티 %2, 정지 비트 %3</source>
        <extracomment>The line settings a device refused: data bits, the parity&apos;s name, stop bits.</extracomment>
        <translation>데이터 비트 %1, 패리티 %2, 정지 비트 %3</translation>
    </message>
    <message>
        <source>장치 %1에 접근할 권한이 없습니다%2.</source>
        <extracomment>%1 is the device path, %2 the system&apos;s reason in parentheses (or nothing).</extracomment>
        <translation>장치 %1에 접근할 권한이 없습니다%2.</translation>
    </message>
    <message>
        <source> 장치의 접근 권한을 확인하십시오.</source>
        <translation> 장치의 접근 권한을 확인하십시오.</translation>
    </message>
    <message>
        <source> 장치를 소유한 &apos;%1&apos; 그룹에 사용자를 추가한 뒤 (sudo usermod -aG %1 $USER) 다시 로그인하십시오.</source>
        <extracomment>Follows the sentence about the missing permission. %1 is the group to join.</extracomment>
        <translation> 장치를 소유한 &apos;%1&apos; 그룹에 사용자를 추가한 뒤 (sudo usermod -aG %1 $USER) 다시 로그인하십시오.</translation>
    </message>
    <message>
        <source>장치가 속도 %1 bps를 지원하지 않습니다</source>
        <extracomment>%1 is the rate asked for; the reason or what the driver did follows.</extracomment>
        <translation>장치가 속도 %1 bps를 지원하지 않습니다</translation>
    </message>
    <message>
        <source> (드라이버가 %1 bps로 바꿈).</source>
        <extracomment>Follows &quot;the device does not support the rate&quot;; %1 is the rate the driver set.</extracomment>
        <translation> (드라이버가 %1 bps로 바꿈).</translation>
    </message>
    <message>
        <source>%1의 호스트를 찾을 수 없습니다%2. 호스트 이름을 확인하십시오.</source>
        <translation>%1의 호스트를 찾을 수 없습니다%2. 호스트 이름을 확인하십시오.</translation>
    </message>
    <message>
        <source>서버 %1이(가) 연결을 거부했습니다%2. 그 포트에서 기다리는 서버가 없습니다.</source>
        <translation>서버 %1이(가) 연결을 거부했습니다%2. 그 포트에서 기다리는 서버가 없습니다.</translation>
    </message>
    <message>
        <source>서버 %1에 닿을 수 없습니다%2.</source>
        <translation>서버 %1에 닿을 수 없습니다%2.</translation>
    </message>
    <message>
        <source>서버 %1에 연결하지 못했습니다: 시간이 초과되었습니다%2.</source>
        <translation>서버 %1에 연결하지 못했습니다: 시간이 초과되었습니다%2.</translation>
    </message>
    <message>
        <source>서버 %1의 포트를 다른 사용자가 쓰고 있습니다%2. 서버는 한 번에 한 연결만 받습니다.</source>
        <translation>서버 %1의 포트를 다른 사용자가 쓰고 있습니다%2. 서버는 한 번에 한 연결만 받습니다.</translation>
    </message>
    <message>
        <source>서버 %1이(가) 연결을 닫았습니다%2.</source>
        <translation>서버 %1이(가) 연결을 닫았습니다%2.</translation>
    </message>
    <message>
        <source>서버 %1이(가) %2을(를) 거부했습니다. RFC 2217 포트가 아니라면 tcp://로 연결하십시오.</source>
        <extracomment>%1 is the server, %2 the telnet option it refused.</extracomment>
        <translation>서버 %1이(가) %2을(를) 거부했습니다. RFC 2217 포트가 아니라면 tcp://로 연결하십시오.</translation>
    </message>
    <message>
        <source>서버 %1이(가) %2에 응답하지 않았습니다.</source>
        <extracomment>%1 is the server, %2 the request it left unanswered.</extracomment>
        <translation>서버 %1이(가) %2에 응답하지 않았습니다.</translation>
    </message>
    <message>
        <source>서버 %1이(가) %2 대신 %3(으)로 설정했습니다.</source>
        <extracomment>%1 is the server, %2 the setting asked for, %3 the one the server runs instead.</extracomment>
        <translation>서버 %1이(가) %2 대신 %3(으)로 설정했습니다.</translation>
    </message>
    <message>
        <source>서버 %1이(가) 텔넷 규약에 어긋나는 데이터를 보냈습니다%2.</source>
        <translation>서버 %1이(가) 텔넷 규약에 어긋나는 데이터를 보냈습니다%2.</translation>
    </message>
    <message>
        <source>The server %1 sends data before the negotiation is done (more than %2 MiB). If it is a raw TCP port, pin it as tcp:// instead.</source>
        <extracomment>%1 is the server&apos;s URL, %2 the most the port keeps, in MiB. An RFC 2217 port answers the telnet negotiation before the device&apos;s data flows.</extracomment>
        <translation>서버 %1이(가) 협상이 끝나기 전에 데이터를 보냅니다 (%2 MiB 넘게). raw TCP 포트라면 tcp://로 등록하십시오.</translation>
    </message>
    <message>
        <source>The server %1 sends telnet negotiation requests but does not read the answers.</source>
        <extracomment>%1 is the server&apos;s URL.</extracomment>
        <translation>서버 %1이(가) 텔넷 협상 요청을 보내지만 응답을 읽지 않습니다.</translation>
    </message>
    <message>
        <source>이 컴퓨터에는 COM%1 포트가 없습니다.</source>
        <translation>이 컴퓨터에는 COM%1 포트가 없습니다.</translation>
    </message>
    <message>
        <source>장치 %1을(를) 찾을 수 없습니다. 분리되었을 수 있습니다%2.</source>
        <translation>장치 %1을(를) 찾을 수 없습니다. 분리되었을 수 있습니다%2.</translation>
    </message>
    <message>
        <source>서버 %1과(와)의 연결이 끊어졌습니다%2.</source>
        <translation>서버 %1과(와)의 연결이 끊어졌습니다%2.</translation>
    </message>
    <message>
        <source>장치 %1이(가) 분리되었거나 상대편이 회선을 닫았습니다%2.</source>
        <translation>장치 %1이(가) 분리되었거나 상대편이 회선을 닫았습니다%2.</translation>
    </message>
    <message>
        <source>다른 프로그램이 장치 %1을(를) 사용하고 있습니다%2.</source>
        <translation>다른 프로그램이 장치 %1을(를) 사용하고 있습니다%2.</translation>
    </message>
    <message>
        <source>장치가 통신 설정(%1)을 지원하지 않습니다%2.</source>
        <translation>장치가 통신 설정(%1)을 지원하지 않습니다%2.</translation>
    </message>
    <message>
        <source>%1은(는) 시리얼 장치가 아닙니다%2.</source>
        <translation>%1은(는) 시리얼 장치가 아닙니다%2.</translation>
    </message>
    <message>
        <source>장치 %1을(를) 열 수 없습니다%2.</source>
        <translation>장치 %1을(를) 열 수 없습니다%2.</translation>
    </message>
    <message>
        <source>BINARY (8비트 그대로 전송)</source>
        <extracomment>The telnet option the server refused, shown in &quot;The server ... refused %2&quot;.</extracomment>
        <translation>BINARY (8비트 그대로 전송)</translation>
    </message>
    <message>
        <source>텔넷 옵션 협상 (RFC 2217 포트가 아닐 수 있습니다)</source>
        <translation>텔넷 옵션 협상 (RFC 2217 포트가 아닐 수 있습니다)</translation>
    </message>
</context>
<context>
    <name>PortTransport</name>
    <message>
        <source>This port has no control channel for its line.</source>
        <extracomment>A raw network port (tcp://) carries bytes only: no flow control, no modem lines, no break.</extracomment>
        <translation>이 포트에는 회선 제어 채널이 없습니다.</translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Module Profile</source>
        <translation>모듈 프로필</translation>
    </message>
    <message>
        <source>Save Profile...</source>
        <translation>프로필 저장...</translation>
    </message>
    <message>
        <source>Load Profile...</source>
        <translation>프로필 불러오기...</translation>
    </message>
    <message>
        <source>Write All</source>
        <translation>전체 쓰기</translation>
    </message>
    <message>
        <source>Write All and Verify</source>
        <translation>전체 쓰기 후 확인</translation>
    </message>
    <message>
        <source>Stop Write All</source>
        <extracomment>Ends a running Write All after the command that is under way.</extracomment>
        <translation>전체 쓰기 중지</translation>
    </message>
    <message>
        <source>Save Profile</source>
        <translation>프로필 저장</translation>
    </message>
    <message>
        <source>Load Profile</source>
        <translation>프로필 불러오기</translation>
    </message>
    <message>
        <source>Module profiles (*.json);;All files (*)</source>
        <extracomment>File type filter of the profile dialogs.</extracomment>
        <translation>모듈 프로필 (*.json);;모든 파일 (*)</translation>
    </message>
    <message>
        <source>Include the security key</source>
        <extracomment>Tick in the Save Profile dialog; the key is a secret and left out unless ticked.</extracomment>
        <translation>보안 키 포함</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>The profile could not be saved to %1: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>프로필을 %1에 저장하지 못했습니다: %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>오류</translation>
    </message>
    <message>
        <source>Nothing was loaded from %1: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the reason, which names the entry at fault.</extracomment>
        <translation>%1에서 아무것도 불러오지 않았습니다: %2</translation>
    </message>
    <message>
        <source>The profile %1 was loaded into the write fields. It has no value for these registers, whose fields keep what they held:
%2</source>
        <extracomment>%1 is the file&apos;s path, %2 the registers it lacks, one a line.</extracomment>
        <translation>프로필 %1을(를) 쓰기 필드에 불러왔습니다. 다음 레지스터는 프로필에 값이 없어 필드가 그대로입니다:
%2</translation>
    </message>
    <message>
        <source>Only you can then read the file (mode 0600).</source>
        <translation>그러면 파일은 본인만 읽을 수 있습니다 (모드 0600).</translation>
    </message>
    <message>
        <source>No register has been read yet: use Start READ-ALL (or READ) first, then save.</source>
        <translation>아직 읽은 레지스터가 없습니다. 먼저 Start READ-ALL(또는 READ)로 읽은 뒤 저장하십시오.</translation>
    </message>
    <message>
        <source>The profile was saved to %1 without these registers (not read yet, or the security key not included):
%2</source>
        <extracomment>%1 is the file&apos;s path, %2 the registers left out, one a line.</extracomment>
        <translation>프로필을 %1에 저장했습니다. 다음 레지스터는 빠졌습니다 (아직 읽지 않았거나 보안 키를 포함하지 않음):
%2</translation>
    </message>
</context>
<context>
    <name>RawFileSender</name>
    <message>
        <source>Waiting for XON</source>
        <translation>XON을 기다리는 중</translation>
    </message>
    <message>
        <source>Waiting for CTS</source>
        <translation>CTS를 기다리는 중</translation>
    </message>
</context>
<context>
    <name>Rfc2217LineControl</name>
    <message>
        <source>%1 could not be sent to the server.</source>
        <extracomment>An RFC 2217 command could not be sent: the connection to the server is gone.</extracomment>
        <translation>%1을(를) 서버에 보내지 못했습니다.</translation>
    </message>
    <message>
        <source>The server did not answer %1 within %2 s.</source>
        <extracomment>The RFC 2217 server left a line command unanswered; %2 is the time limit in seconds.</extracomment>
        <translation>서버가 %2초 안에 %1에 응답하지 않았습니다.</translation>
    </message>
    <message>
        <source>The server refused %1: it answered %2.</source>
        <extracomment>The RFC 2217 server refused a line command: it answered with another state.</extracomment>
        <translation>서버가 %1을(를) 거부했습니다: 응답은 %2입니다.</translation>
    </message>
    <message>
        <source>The connection is being closed.</source>
        <extracomment>A line command that was still waiting when the connection was closed.</extracomment>
        <translation>연결을 닫는 중입니다.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>is not UTF-8 text</source>
        <translation>UTF-8 텍스트가 아닙니다</translation>
    </message>
    <message>
        <source>is not in the INI format</source>
        <translation>INI 형식이 아닙니다</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>폴더입니다</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>일반 파일이 아닙니다</translation>
    </message>
    <message>
        <source>is larger than %1 bytes</source>
        <translation>%1바이트보다 큽니다</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>읽을 수 없습니다: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written as a setting</source>
        <translation>%1을(를) 설정으로 쓸 수 없습니다</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1을(를) 쓸 수 없습니다: %2</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>경고</translation>
    </message>
    <message>
        <source>[%1] %2 is given more than once, on lines %3; the last one, on line %4, applies.</source>
        <extracomment>%1 is a group of the settings file, %2 a key in it, %3 the numbers of the lines that give it (&quot;4, 9&quot;), %4 the last of them.</extracomment>
        <translation>[%1] %2 키가 여러 번 주어졌습니다 (%3번째 줄). 마지막 것(%4번째 줄)이 적용됩니다.</translation>
    </message>
    <message>
        <source>In the settings file %1:
%2</source>
        <extracomment>%1 is the settings file&apos;s path, %2 one line for each thing that is odd in it.</extracomment>
        <translation>설정 파일 %1:
%2</translation>
    </message>
    <message>
        <source>contains NUL bytes, so it is not a text file</source>
        <translation>NUL 바이트가 있어 텍스트 파일이 아닙니다</translation>
    </message>
    <message>
        <source>is not in the INI format: line %1 is not a [group], a key=value line or a comment</source>
        <translation>INI 형식이 아닙니다: %1번째 줄이 [그룹], 키=값, 주석 중 어느 것도 아닙니다</translation>
    </message>
    <message>
        <source>is a link to %1, which does not exist</source>
        <translation>없는 파일 %1을(를) 가리키는 링크입니다</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>폴더 %1을(를) 만들 수 없습니다</translation>
    </message>
    <message>
        <source>The settings file %1 %2.

None of its settings apply until it is fixed: the program uses its defaults and leaves the file as it is.</source>
        <translation>설정 파일 %1: %2.

파일을 고칠 때까지 그 안의 설정은 하나도 적용되지 않습니다. 프로그램은 기본값을 쓰고 파일은 그대로 둡니다.</translation>
    </message>
</context>
<context>
    <name>StringTable</name>
    <message>
        <source>Veltrix Terminal INFO(&amp;A)...</source>
        <extracomment>The About item at the end of the window menu (Alt+Space); &amp; marks the access key.</extracomment>
        <translation>Veltrix Terminal INFO(&amp;A)...</translation>
    </message>
</context>
<context>
    <name>TransferProgressDlg</name>
    <message>
        <source>Transfer progress</source>
        <translation>전송 진행</translation>
    </message>
    <message>
        <source>Bytes transferred</source>
        <translation>전송된 바이트</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Cancel the transfer</source>
        <translation>전송 취소</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes, %1</source>
        <extracomment>Bytes transferred so far of a file whose size is not known, and the rate.</extracomment>
        <translation>
            <numerusform>%n 바이트, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>time left unknown</source>
        <translation>남은 시간 알 수 없음</translation>
    </message>
    <message>
        <source>%1:%2 left</source>
        <translation>%1:%2 남음</translation>
    </message>
    <message>
        <source>%1 of %2 bytes, %3, %4</source>
        <extracomment>Bytes done of the file&apos;s bytes, the rate and the time left: &quot;4096 of 131072 bytes, ...&quot;.</extracomment>
        <translation>%2 바이트 중 %1 바이트, %3, %4</translation>
    </message>
</context>
<context>
    <name>TtyTransport</name>
    <message>
        <source>The driver does not support this flow control.</source>
        <extracomment>The serial driver accepted the call but runs another flow control.</extracomment>
        <translation>드라이버가 이 흐름 제어를 지원하지 않습니다.</translation>
    </message>
</context>
<context>
    <name>platform::Dialog</name>
    <message>
        <source>&amp;Restore</source>
        <extracomment>The window menu (Alt+Space); &amp; marks the access key, the text after the tab a shortcut.</extracomment>
        <translation>이전 크기로(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>이동(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>크기 조정(&amp;S)</translation>
    </message>
    <message>
        <source>Mi&amp;nimize</source>
        <translation>최소화(&amp;N)</translation>
    </message>
    <message>
        <source>Ma&amp;ximize</source>
        <translation>최대화(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Close	Alt+F4</source>
        <translation>닫기(&amp;C)	Alt+F4</translation>
    </message>
    <message>
        <source>Window menu</source>
        <extracomment>What a screen reader says of the window menu (Alt+Space), which it lists in the window.</extracomment>
        <translation>창 메뉴</translation>
    </message>
</context>
</TS>
