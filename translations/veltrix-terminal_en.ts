<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
 2005.11.22 The period is taken when its field loses the focus. <byte value="xd"/>
<byte value="xd"/>
 2005.12.02 The log is written once every packet has been sent. <byte value="xd"/>
<byte value="xd"/>
 2005.12.07 Log size limit (10*1024*1024) <byte value="xd"/>
<byte value="xd"/>
 2005.12.26 Parity checking enabled (DCB.fParity) <byte value="xd"/>
<byte value="xd"/>
 2006.05.10 Multi-data sending <byte value="xd"/>
<byte value="xd"/>
 2006.07.25 Wireless UART added. <byte value="xd"/>
</translation>
    </message>
</context>
<context>
    <name>CComPort</name>
    <message>
        <source>The port is not open.</source>
        <translation>The port is not open.</translation>
    </message>
</context>
<context>
    <name>CGifAnimator</name>
    <message>
        <source>No picture</source>
        <extracomment>What a screen reader says of the busy indicator.</extracomment>
        <translation>No picture</translation>
    </message>
    <message>
        <source>Animation of %1 frames</source>
        <extracomment>%1 is the number of pictures of the animation.</extracomment>
        <translation>Animation of %1 frames</translation>
    </message>
    <message>
        <source>Still picture</source>
        <translation>Still picture</translation>
    </message>
</context>
<context>
    <name>CPlotWnd</name>
    <message>
        <source>Plot</source>
        <extracomment>The plot window&apos;s caption.</extracomment>
        <translation>Plot</translation>
    </message>
    <message>
        <source>Chart</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>X axis:</source>
        <extracomment>Label of the choice of what the plot&apos;s x axis shows.</extracomment>
        <translation>X axis:</translation>
    </message>
    <message>
        <source>Sample number</source>
        <translation>Sample number</translation>
    </message>
    <message>
        <source>Time of arrival</source>
        <translation>Time of arrival</translation>
    </message>
    <message>
        <source>X axis</source>
        <translation>X axis</translation>
    </message>
    <message>
        <source>Autoscale Y</source>
        <extracomment>The plot&apos;s y axis follows the values shown.</extracomment>
        <translation>Autoscale Y</translation>
    </message>
    <message>
        <source>Y from</source>
        <extracomment>The lower end of the plot&apos;s fixed y range.</extracomment>
        <translation>Y from</translation>
    </message>
    <message>
        <source>Y to</source>
        <extracomment>The upper end of the plot&apos;s fixed y range.</extracomment>
        <translation>Y to</translation>
    </message>
    <message>
        <source>Window:</source>
        <extracomment>Label of the field that holds how many samples the plot keeps.</extracomment>
        <translation>Window:</translation>
    </message>
    <message>
        <source> samples</source>
        <extracomment>After the number of samples the plot keeps.</extracomment>
        <translation> samples</translation>
    </message>
    <message>
        <source>Window of samples</source>
        <translation>Window of samples</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Save Data...</source>
        <translation>Save Data...</translation>
    </message>
    <message>
        <source>Save Image...</source>
        <translation>Save Image...</translation>
    </message>
    <message>
        <source>Last values</source>
        <extracomment>Heading of the list of series, each with its last value.</extracomment>
        <translation>Last values</translation>
    </message>
    <message>
        <source>Values under the mouse</source>
        <translation>Values under the mouse</translation>
    </message>
    <message>
        <source>Shows or hides the series</source>
        <extracomment>Tool tip of a series&apos; check box beside the plot.</extracomment>
        <translation>Shows or hides the series</translation>
    </message>
    <message>
        <source>last value %1</source>
        <extracomment>A series&apos; check box as a screen reader reads it: its name, then its last value.</extracomment>
        <translation>last value %1</translation>
    </message>
    <message numerus="yes">
        <source>%n lines not plotted</source>
        <extracomment>Lines that came without a number the plot can draw.</extracomment>
        <translation>
            <numerusform>%n line not plotted</numerusform>
            <numerusform>%n lines not plotted</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n values beyond 16 series left out</source>
        <extracomment>Values of the 17th and later series names, which the plot leaves out.</extracomment>
        <translation>
            <numerusform>%n value beyond 16 series left out</numerusform>
            <numerusform>%n values beyond 16 series left out</numerusform>
        </translation>
    </message>
    <message>
        <source>sample %1</source>
        <extracomment>The hover line of the plot begins with the sample&apos;s number.</extracomment>
        <translation>sample %1</translation>
    </message>
    <message>
        <source>Save Data</source>
        <extracomment>File type filter of the plot&apos;s Save Data dialog.</extracomment>
        <translation>Save Data</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Save Image</source>
        <extracomment>File type filter of the plot&apos;s Save Image dialog.</extracomment>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>PNG images (*.png);;All files (*)</source>
        <translation>PNG images (*.png);;All files (*)</translation>
    </message>
    <message>
        <source>Saving %1...</source>
        <extracomment>While a file of the plot is being written.</extracomment>
        <translation>Saving %1...</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <extracomment>After a file of the plot has been written.</extracomment>
        <translation>Saved %1</translation>
    </message>
    <message>
        <source>%1 could not be written:
%2</source>
        <extracomment>The box when a file of the plot could not be written; the reason follows.</extracomment>
        <translation>%1 could not be written:
%2</translation>
    </message>
</context>
<context>
    <name>CPortSettingsDlg</name>
    <message>
        <source>0과 1000 사이의 정수를 입력하십시오.</source>
        <extracomment>The TX Interval (ms) field holds a number outside 1 ... 1000.</extracomment>
        <translation>Enter an integer between 0 and 1000.</translation>
    </message>
</context>
<context>
    <name>CTermFindBar</name>
    <message>
        <source>Match case</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>Find text</source>
        <translation>Find text</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Previous match (Shift+F3)</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Next match (F3)</translation>
    </message>
    <message>
        <source>Matches</source>
        <translation>Matches</translation>
    </message>
    <message>
        <source>Close (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>Odd number of hex digits</source>
        <translation>Odd number of hex digits</translation>
    </message>
    <message>
        <source>No matches</source>
        <translation>No matches</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message numerus="yes">
        <source>%n matches</source>
        <translation>
            <numerusform>%n match</numerusform>
            <numerusform>%n matches</numerusform>
        </translation>
    </message>
    <message>
        <source>Previous match</source>
        <translation>Previous match</translation>
    </message>
    <message>
        <source>Next match</source>
        <translation>Next match</translation>
    </message>
    <message>
        <source>Close find</source>
        <translation>Close find</translation>
    </message>
</context>
<context>
    <name>CTermView</name>
    <message>
        <source>Wrap lines</source>
        <translation>Wrap lines</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>The pane could not be saved to %1:
%2</source>
        <translation>The pane could not be saved to %1:
%2</translation>
    </message>
    <message>
        <source>Time stamps</source>
        <translation>Time stamps</translation>
    </message>
    <message>
        <source>Save As...</source>
        <translation>Save As...</translation>
    </message>
    <message>
        <source>Find...</source>
        <translation>Find...</translation>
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
        <translation>RX pane</translation>
    </message>
    <message>
        <source>TX pane</source>
        <translation>TX pane</translation>
    </message>
    <message>
        <source>시리얼 연결에 실패하였습니다.
</source>
        <extracomment>The first line of the box; the reason why follows on the next line.</extracomment>
        <translation>The serial connection failed.
</translation>
    </message>
    <message>
        <source>시리얼 통신 연결에 성공하였습니다.</source>
        <translation>The serial connection is established.</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>시리얼 통신 해제에 성공하였습니다.</source>
        <translation>The serial connection is closed.</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>시리얼 연결이 끊어졌습니다.
</source>
        <extracomment>The first line of the box; the reason why follows on the next line.</extracomment>
        <translation>The serial connection was lost.
</translation>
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
        <translation>Send row %1</translation>
    </message>
    <message>
        <source>Send all rows</source>
        <translation>Send all rows</translation>
    </message>
    <message>
        <source>You must check only one.</source>
        <extracomment>Update needs exactly one ticked row of the multi-data list.</extracomment>
        <translation>You must check only one.</translation>
    </message>
    <message>
        <source>전송할 Data가 현재 존재하지 않습니다.</source>
        <translation>There is no data to send.</translation>
    </message>
    <message>
        <source>Wireless UART 실행 시 임의로 선택하실 수 없습니다.</source>
        <extracomment>The box cannot be changed while the Wireless UART window is open.</extracomment>
        <translation>This cannot be changed while the Wireless UART window is open.</translation>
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
        <translation>The serial port is not connected.</translation>
    </message>
    <message>
        <source>Multi-Packet Data 전송시 임의로 선택하실 수 없습니다.</source>
        <extracomment>The TX notation cannot be switched while the list of packets is being sent.</extracomment>
        <translation>This cannot be changed while Multi-Packet Data is being sent.</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>Flow control: %1</source>
        <translation>Flow control: %1</translation>
    </message>
    <message>
        <source>Break: %1</source>
        <translation>Break: %1</translation>
    </message>
    <message>
        <source>Waiting for XON</source>
        <translation>Waiting for XON</translation>
    </message>
    <message>
        <source>Waiting for CTS</source>
        <translation>Waiting for CTS</translation>
    </message>
    <message>
        <source>The transmission was cut short: %1</source>
        <translation>The transmission was cut short: %1</translation>
    </message>
    <message>
        <source>The transmission was ended while the line held it: %1</source>
        <translation>The transmission was ended while the line held it: %1</translation>
    </message>
    <message>
        <source>The device refused the write (%1): %2</source>
        <translation>The device refused the write (%1): %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>by server</source>
        <extracomment>In the status row&apos;s rate, data bits, parity and stop bits fields of a raw TCP (tcp://) port, whose server&apos;s configuration sets them. At most about 9 characters: the field holds &quot;115200&quot;.</extracomment>
        <translation>by server</translation>
    </message>
    <message>
        <source>Start Log...</source>
        <translation>Start Log...</translation>
    </message>
    <message>
        <source>Stop Log</source>
        <translation>Stop Log</translation>
    </message>
    <message>
        <source>Text log (*.log)</source>
        <translation>Text log (*.log)</translation>
    </message>
    <message>
        <source>Raw bytes (*.bin)</source>
        <translation>Raw bytes (*.bin)</translation>
    </message>
    <message>
        <source>Start Log</source>
        <translation>Start Log</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Log</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>The log file %1 could not be opened:
%2</source>
        <translation>The log file %1 could not be opened:
%2</translation>
    </message>
    <message>
        <source>Logging to %1 stopped: %2.
Bytes written to the file: %3.</source>
        <translation>Logging to %1 stopped: %2.
Bytes written to the file: %3.</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>the folder does not exist</source>
        <translation>the folder does not exist</translation>
    </message>
    <message>
        <source>Logging to %1</source>
        <translation>Logging to %1</translation>
    </message>
    <message>
        <source>the file was deleted</source>
        <translation>the file was deleted</translation>
    </message>
    <message>
        <source>its folder was removed</source>
        <translation>its folder was removed</translation>
    </message>
    <message>
        <source>the file was renamed or moved</source>
        <translation>the file was renamed or moved</translation>
    </message>
    <message>
        <source>its folder was renamed or moved</source>
        <translation>its folder was renamed or moved</translation>
    </message>
    <message>
        <source>another file has taken its place</source>
        <translation>another file has taken its place</translation>
    </message>
    <message>
        <source>no program opened the pipe for reading</source>
        <translation>no program opened the pipe for reading</translation>
    </message>
    <message>
        <source>the program reading the pipe did not keep up with the data</source>
        <translation>the program reading the pipe did not keep up with the data</translation>
    </message>
    <message>
        <source>the program reading the pipe closed it</source>
        <translation>the program reading the pipe closed it</translation>
    </message>
    <message>
        <source>waiting for a reader</source>
        <translation>waiting for a reader</translation>
    </message>
    <message>
        <source>Logging to %1 once a program opens it for reading</source>
        <translation>Logging to %1 once a program opens it for reading</translation>
    </message>
    <message>
        <source>Connecting…</source>
        <extracomment>In the status row&apos;s port field while a network port connects.</extracomment>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>Cancel</source>
        <extracomment>The Connection button while a network port connects: pressing it ends the attempt.</extracomment>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>port lost %1: %2</source>
        <extracomment>A line of the RX pane: the port&apos;s device went away at this time, for this reason.</extracomment>
        <translation>port lost %1: %2</translation>
    </message>
    <message>
        <source>Waiting…</source>
        <extracomment>The status row&apos;s port field while the window waits for a lost port&apos;s device.</extracomment>
        <translation>Waiting…</translation>
    </message>
    <message>
        <source>port back %1</source>
        <extracomment>A line of the RX pane: the lost port&apos;s device came back and was opened at this time.</extracomment>
        <translation>port back %1</translation>
    </message>
    <message>
        <source>A transmission is waiting for the line. It goes on when the line lets it; STOP or Disconnect ends it.</source>
        <translation>A transmission is waiting for the line. It goes on when the line lets it; STOP or Disconnect ends it.</translation>
    </message>
    <message>
        <source>%1, receiving held back</source>
        <translation>%1, receiving held back</translation>
    </message>
    <message>
        <source>Logging to %1; the disk is slower than the line, so receiving waits for it</source>
        <translation>Logging to %1; the disk is slower than the line, so receiving waits for it</translation>
    </message>
    <message>
        <source>Send File...</source>
        <translation>Send File...</translation>
    </message>
    <message>
        <source>Receive File...</source>
        <translation>Receive File...</translation>
    </message>
    <message>
        <source>A file transfer is using the line. Nothing else is sent until it has ended or is cancelled.</source>
        <extracomment>SEND (or periodic or list sending) while File &gt; Send File... or Receive File... runs.</extracomment>
        <translation>A file transfer is using the line. Nothing else is sent until it has ended or is cancelled.</translation>
    </message>
    <message>
        <source>The server&apos;s configuration sets the line (rate, data bits, parity, stop bits); the settings chosen here do not reach the device.</source>
        <extracomment>Under the success line of a raw TCP (tcp://) port&apos;s connection.</extracomment>
        <translation>The server&apos;s configuration sets the line (rate, data bits, parity, stop bits); the settings chosen here do not reach the device.</translation>
    </message>
    <message>
        <source>COM %1 is gone</source>
        <extracomment>The status row&apos;s spare field while the window waits for a lost port&apos;s device. At most about 15 characters: the field holds &quot;Waiting for XON&quot;.</extracomment>
        <translation>COM %1 is gone</translation>
    </message>
    <message>
        <source>Multi-Data list</source>
        <translation>Multi-Data list</translation>
    </message>
    <message>
        <source>COM %1 is gone. Nothing is sent until it is back; the window waits for it.</source>
        <extracomment>SEND while Reconnect Automatically waits for the lost port&apos;s device.</extracomment>
        <translation>COM %1 is gone. Nothing is sent until it is back; the window waits for it.</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n byte(s) went out.</source>
        <extracomment>How much of a transmission reached the line: &quot;120 of 200 bytes went out.&quot;</extracomment>
        <translation>
            <numerusform>%1 of %n byte went out.</numerusform>
            <numerusform>%1 of %n bytes went out.</numerusform>
        </translation>
    </message>
    <message>
        <source>The line took no more bytes, so the transmission stopped: %1
Without flow control the program does not wait for a device that stops taking bytes; if the device holds the line back, choose Line &gt; Flow control.</source>
        <translation>The line took no more bytes, so the transmission stopped: %1
Without flow control the program does not wait for a device that stops taking bytes; if the device holds the line back, choose Line &gt; Flow control.</translation>
    </message>
    <message>
        <source>The other line settings were left as the device had them.</source>
        <translation>The other line settings were left as the device had them.</translation>
    </message>
    <message>
        <source>The line could not be set as chosen; the port stays connected.
%1</source>
        <extracomment>Box after a line operation (flow control, DTR, RTS, break) failed; the reasons follow on lines of their own.</extracomment>
        <translation>The line could not be set as chosen; the port stays connected.
%1</translation>
    </message>
</context>
<context>
    <name>CTxDataDlg</name>
    <message>
        <source>Notation</source>
        <translation>Notation</translation>
    </message>
    <message>
        <source>Packet</source>
        <translation>Packet</translation>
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
        <source>The security key in %1 ([wireless] default_security_key) is not %2 hexadecimal byte pairs; the key field starts with the build&apos;s default key.</source>
        <translation>The security key in %1 ([wireless] default_security_key) is not %2 hexadecimal byte pairs; the key field starts with the build&apos;s default key.</translation>
    </message>
    <message>
        <source>The settings file %1 %2, so the enable code in it cannot be read; nothing was sent.</source>
        <translation>The settings file %1 %2, so the enable code in it cannot be read; nothing was sent.</translation>
    </message>
    <message>
        <source>The enable code in %1 ([wireless] enable_code) is not %2 hexadecimal byte pairs; nothing was sent.</source>
        <extracomment>%1 is the settings file&apos;s path, %2 the number of byte pairs the code has.</extracomment>
        <translation>The enable code in %1 ([wireless] enable_code) is not %2 hexadecimal byte pairs; nothing was sent.</translation>
    </message>
    <message>
        <source>Serial이 연결되지 않았습니다.</source>
        <translation>The serial port is not connected.</translation>
    </message>
    <message>
        <source>Status 응답이 없습니다.</source>
        <extracomment>The module sent no status answer in time.</extracomment>
        <translation>The module did not send its status answer.</translation>
    </message>
    <message>
        <source>수행에 실패하였습니다. [STATUS 0x%1]</source>
        <extracomment>The module&apos;s status answer reports a failure; %1 is its status code in hexadecimal.</extracomment>
        <translation>The command failed. [STATUS 0x%1]</translation>
    </message>
    <message>
        <source>information 응답이 없습니다.</source>
        <extracomment>The module sent no information answer (the value read) in time.</extracomment>
        <translation>The module did not answer the read.</translation>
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
        <source>Busy indicator</source>
        <translation>Busy indicator</translation>
    </message>
    <message>
        <source>Wait for status answers</source>
        <translation>Wait for status answers</translation>
    </message>
    <message>
        <source>Device type</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>%1 write</source>
        <translation>%1 write</translation>
    </message>
    <message>
        <source>%1 read</source>
        <translation>%1 read</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <extracomment>Two settings of one register row, such as &quot;DSN-Filter and AckReq&quot;.</extracomment>
        <translation>%1 and %2</translation>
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
        <translation>%1 (bit %2)</translation>
    </message>
    <message>
        <source>Write All and Verify</source>
        <translation>Write All and Verify</translation>
    </message>
    <message>
        <source>Write All</source>
        <translation>Write All</translation>
    </message>
    <message>
        <source>Then save to FLASH (FLASH Save)</source>
        <extracomment>Tick in the Write All confirmation: the FLASH Save register is written last.</extracomment>
        <translation>Then save to FLASH (FLASH Save)</translation>
    </message>
    <message>
        <source>%1: wrote %2, read %3</source>
        <extracomment>One register whose value read back differs: its name, the value written, read.</extracomment>
        <translation>%1: wrote %2, read %3</translation>
    </message>
    <message>
        <source>The security key in its field is written too.</source>
        <translation>The security key in its field is written too.</translation>
    </message>
    <message numerus="yes">
        <source>Write %n register(s) from the write fields to the module, then read them back and compare?</source>
        <translation>
            <numerusform>Write %n register from the write fields to the module, then read it back and compare?</numerusform>
            <numerusform>Write %n registers from the write fields to the module, then read them back and compare?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Write %n register(s) from the write fields to the module?</source>
        <translation>
            <numerusform>Write %n register from the write fields to the module?</numerusform>
            <numerusform>Write %n registers from the write fields to the module?</numerusform>
        </translation>
    </message>
    <message>
        <source>Write All has nothing to write: no write field holds a value loaded from a profile or typed since the window opened.</source>
        <translation>Write All has nothing to write: no write field holds a value loaded from a profile or typed since the window opened.</translation>
    </message>
    <message numerus="yes">
        <source>Write All was stopped after %n of its registers.</source>
        <extracomment>%n is a number of registers.</extracomment>
        <translation>
            <numerusform>Write All was stopped after %n of its registers.</numerusform>
            <numerusform>Write All was stopped after %n of its registers.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written, and each reads back as written.</source>
        <extracomment>%n is the number of registers written and read back.</extracomment>
        <translation>
            <numerusform>%n register was written, and it reads back as written.</numerusform>
            <numerusform>%n registers were written, and each reads back as written.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written.</source>
        <extracomment>%n is the number of registers written.</extracomment>
        <translation>
            <numerusform>%n register was written.</numerusform>
            <numerusform>%n registers were written.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were sent. Without status answers (No Waiting Status) it is not known whether the module took them.</source>
        <extracomment>No Waiting Status: the writes went out, but no status answer was awaited.</extracomment>
        <translation>
            <numerusform>%n register was sent. Without status answers (No Waiting Status) it is not known whether the module took it.</numerusform>
            <numerusform>%n registers were sent. Without status answers (No Waiting Status) it is not known whether the module took them.</numerusform>
        </translation>
    </message>
    <message>
        <source>No register was written.</source>
        <extracomment>What a Write All that failed did before the register it stopped at.</extracomment>
        <translation>No register was written.</translation>
    </message>
    <message numerus="yes">
        <source>The %n register(s) before it were written.</source>
        <translation>
            <numerusform>The register before it was written.</numerusform>
            <numerusform>The %n registers before it were written.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>The %n register(s) before it were sent.</source>
        <translation>
            <numerusform>The register before it was sent.</numerusform>
            <numerusform>The %n registers before it were sent.</numerusform>
        </translation>
    </message>
    <message>
        <source>Write All stopped at %1: %2
%3</source>
        <extracomment>%1 is the register&apos;s name, %2 the reason (the box a WRITE would show), %3 what was written before it.</extracomment>
        <translation>Write All stopped at %1: %2
%3</translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written, but reading back %1 failed: %2</source>
        <extracomment>%1 is the register whose READ failed, %2 the reason (the box a READ would show).</extracomment>
        <translation>
            <numerusform>%n register was written, but reading back %1 failed: %2</numerusform>
            <numerusform>%n registers were written, but reading back %1 failed: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) were written; the reading back was stopped, so nothing was compared.</source>
        <translation>
            <numerusform>%n register was written; the reading back was stopped, so nothing was compared.</numerusform>
            <numerusform>%n registers were written; the reading back was stopped, so nothing was compared.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n register(s) read back differ from what was written:
%1</source>
        <extracomment>%n is the number of registers that differ, %1 one line for each.</extracomment>
        <translation>
            <numerusform>%n register read back differs from what was written:
%1</numerusform>
            <numerusform>%n registers read back differ from what was written:
%1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 needs %n hexadecimal byte pair(s); nothing was written.</source>
        <extracomment>%1 is the label of the register row whose field is too short, %n the number of byte pairs the field takes.</extracomment>
        <translation>
            <numerusform>%1 needs %n hexadecimal byte pair; nothing was written.</numerusform>
            <numerusform>%1 needs %n hexadecimal byte pairs; nothing was written.</numerusform>
        </translation>
    </message>
    <message>
        <source>Left unchanged on the module, because their write fields hold no value loaded from a profile or typed: %1.</source>
        <extracomment>%1 is a list of registers, separated by commas.</extracomment>
        <translation>Left unchanged on the module, because their write fields hold no value loaded from a profile or typed: %1.</translation>
    </message>
    <message>
        <source>Also left unchanged, because only some of their write fields hold a value loaded or typed (a write takes them all): %1.</source>
        <extracomment>%1 is a list of registers whose write takes several fields, separated by commas.</extracomment>
        <translation>Also left unchanged, because only some of their write fields hold a value loaded or typed (a write takes them all): %1.</translation>
    </message>
    <message>
        <source>The security key is left unchanged on the module: its field holds the window&apos;s default key, not one loaded from a profile or typed.</source>
        <translation>The security key is left unchanged on the module: its field holds the window&apos;s default key, not one loaded from a profile or typed.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Qt&apos;s platform plugin (xcb, wayland, offscreen ...).</source>
        <translation>Qt&apos;s platform plugin (xcb, wayland, offscreen ...).</translation>
    </message>
    <message>
        <source>Path to the platform plugins.</source>
        <translation>Path to the platform plugins.</translation>
    </message>
    <message>
        <source>Platform theme.</source>
        <translation>Platform theme.</translation>
    </message>
    <message>
        <source>An additional plugin to load.</source>
        <translation>An additional plugin to load.</translation>
    </message>
    <message>
        <source>The X display (xcb), like :0.</source>
        <translation>The X display (xcb), like :0.</translation>
    </message>
    <message>
        <source>Geometry of the main window, like 600x700+50+50.</source>
        <translation>Geometry of the main window, like 600x700+50+50.</translation>
    </message>
    <message>
        <source>Same as -qwindowgeometry (xcb).</source>
        <translation>Same as -qwindowgeometry (xcb).</translation>
    </message>
    <message>
        <source>Title of the first window.</source>
        <translation>Title of the first window.</translation>
    </message>
    <message>
        <source>Same as -qwindowtitle (xcb).</source>
        <translation>Same as -qwindowtitle (xcb).</translation>
    </message>
    <message>
        <source>Default window icon.</source>
        <translation>Default window icon.</translation>
    </message>
    <message>
        <source>Same as -qwindowicon (xcb).</source>
        <translation>Same as -qwindowicon (xcb).</translation>
    </message>
    <message>
        <source>The window class&apos;s instance name (xcb).</source>
        <translation>The window class&apos;s instance name (xcb).</translation>
    </message>
    <message>
        <source>The X visual to use (xcb).</source>
        <translation>The X visual to use (xcb).</translation>
    </message>
    <message>
        <source>Never grab the mouse or keyboard (xcb).</source>
        <translation>Never grab the mouse or keyboard (xcb).</translation>
    </message>
    <message>
        <source>Grab even under a debugger (xcb).</source>
        <translation>Grab even under a debugger (xcb).</translation>
    </message>
    <message>
        <source>Widget style (Fusion, Windows ...).</source>
        <translation>Widget style (Fusion, Windows ...).</translation>
    </message>
    <message>
        <source>A Qt style sheet to apply.</source>
        <translation>A Qt style sheet to apply.</translation>
    </message>
    <message>
        <source>Lay windows out right to left.</source>
        <translation>Lay windows out right to left.</translation>
    </message>
    <message>
        <source>Session to restore.</source>
        <translation>Session to restore.</translation>
    </message>
    <message>
        <source>Print the number of widgets left at the end.</source>
        <translation>Print the number of widgets left at the end.</translation>
    </message>
    <message>
        <source>Load Qt&apos;s testability plugin.</source>
        <translation>Load Qt&apos;s testability plugin.</translation>
    </message>
    <message>
        <source>QML debugger settings.</source>
        <translation>QML debugger settings.</translation>
    </message>
    <message>
        <source>Veltrix Terminal: a serial-port terminal for bringing up devices and configuring wireless UART modules.</source>
        <translation>Veltrix Terminal: a serial-port terminal for bringing up devices and configuring wireless UART modules.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;: the program takes no file or port names; choose the port in the window.</source>
        <translation>Unexpected argument &apos;%1&apos;: the program takes no file or port names; choose the port in the window.</translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation>Try &apos;%1 --help&apos;.</translation>
    </message>
    <message>
        <source>%1: no display was found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: xvfb-run -a %1</source>
        <extracomment>One line on standard error; %1 is the program&apos;s name.</extracomment>
        <translation>%1: no display was found (DISPLAY and WAYLAND_DISPLAY are empty); start it from a desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: xvfb-run -a %1</translation>
    </message>
    <message>
        <source>%1: the display cannot be opened (%2); start it from a desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: xvfb-run -a %1</source>
        <extracomment>One line on standard error; %1 is the program&apos;s name, %2 what named the display (&quot;DISPLAY=:9&quot;).</extracomment>
        <translation>%1: the display cannot be opened (%2); start it from a desktop session, with QT_QPA_PLATFORM=offscreen for a window nobody sees, or on a virtual display: xvfb-run -a %1</translation>
    </message>
    <message>
        <source>Close the main window after &lt;ms&gt; milliseconds, as its close button does, and exit (to check an installation).</source>
        <translation>Close the main window after &lt;ms&gt; milliseconds, as its close button does, and exit (to check an installation).</translation>
    </message>
    <message>
        <source>--quit-after takes a number of milliseconds, not &apos;%1&apos;.</source>
        <translation>--quit-after takes a number of milliseconds, not &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>DataExchange</name>
    <message>
        <source>정수를 입력하십시오.</source>
        <extracomment>An integer field holds something else.</extracomment>
        <translation>Enter an integer.</translation>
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
        <translation>Veltrix Inc. - wireless UART tools</translation>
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
        <translation>History</translation>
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
        <translation>TX Interval in ms</translation>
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
        <translation>Period [ms]</translation>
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
        <translation>Veltrix logo</translation>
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
        <translation>TX data</translation>
    </message>
    <message>
        <source>Port state</source>
        <translation>Port state</translation>
    </message>
    <message>
        <source>Connected since</source>
        <translation>Connected since</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Interval between packets [ms]</source>
        <translation>Interval between packets [ms]</translation>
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
        <translation>No Waiting Status</translation>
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
        <translation>Network ID</translation>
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
        <translation>XMODEM, YMODEM and ZMODEM need the programs sz and rz, which are not installed.
Install the package lrzsz (sudo apt install lrzsz).</translation>
    </message>
    <message>
        <source>File Transfer</source>
        <translation>File Transfer</translation>
    </message>
    <message>
        <source>Raw (the file as it is)</source>
        <translation>Raw (the file as it is)</translation>
    </message>
    <message>
        <source>Send File</source>
        <translation>Send File</translation>
    </message>
    <message>
        <source>Send the file by:</source>
        <translation>Send the file by:</translation>
    </message>
    <message>
        <source>Receive File</source>
        <translation>Receive File</translation>
    </message>
    <message>
        <source>Receive the file by:</source>
        <translation>Receive the file by:</translation>
    </message>
    <message>
        <source>Receive Files Into</source>
        <translation>Receive Files Into</translation>
    </message>
    <message>
        <source>%1 could not be opened: %2</source>
        <translation>%1 could not be opened: %2</translation>
    </message>
    <message>
        <source>Sending %1</source>
        <translation>Sending %1</translation>
    </message>
    <message>
        <source>The program %1 of the package lrzsz is not installed.</source>
        <translation>The program %1 of the package lrzsz is not installed.</translation>
    </message>
    <message>
        <source>The transfer could not start: %1</source>
        <translation>The transfer could not start: %1</translation>
    </message>
    <message>
        <source>Sending %1 by %2</source>
        <translation>Sending %1 by %2</translation>
    </message>
    <message>
        <source>Receiving into %1 by %2</source>
        <translation>Receiving into %1 by %2</translation>
    </message>
    <message>
        <source>Cancelling...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>The line is held: waiting for XON</source>
        <translation>The line is held: waiting for XON</translation>
    </message>
    <message>
        <source>The line is held: waiting for CTS</source>
        <translation>The line is held: waiting for CTS</translation>
    </message>
    <message>
        <source>cancelled</source>
        <translation>cancelled</translation>
    </message>
    <message>
        <source>the port closed</source>
        <translation>the port closed</translation>
    </message>
    <message>
        <source>the device refused the write: %1</source>
        <translation>the device refused the write: %1</translation>
    </message>
    <message>
        <source>the line took no more bytes</source>
        <translation>the line took no more bytes</translation>
    </message>
    <message>
        <source>the file could not be read: %1</source>
        <translation>the file could not be read: %1</translation>
    </message>
    <message>
        <source>[sent %1: %2 of %3 bytes]</source>
        <extracomment>The TX pane&apos;s line after a file was sent as it is: &quot;[sent firmware.bin: 131072 of 131072 bytes]&quot;, with why it stopped behind a comma when it did not go out whole.</extracomment>
        <translation>[sent %1: %2 of %3 bytes]</translation>
    </message>
    <message>
        <source>[sent %1: %2 of %3 bytes, %4]</source>
        <translation>[sent %1: %2 of %3 bytes, %4]</translation>
    </message>
    <message>
        <source>Sending %1 stopped after %2 of %3 bytes: %4</source>
        <translation>Sending %1 stopped after %2 of %3 bytes: %4</translation>
    </message>
    <message>
        <source>the other side did not answer</source>
        <translation>the other side did not answer</translation>
    </message>
    <message numerus="yes">
        <source>Nothing came from the other side within %n seconds: it did not start its part of the transfer.</source>
        <translation>
            <numerusform>Nothing came from the other side within %n second: it did not start its part of the transfer.</numerusform>
            <numerusform>Nothing came from the other side within %n seconds: it did not start its part of the transfer.</numerusform>
        </translation>
    </message>
    <message>
        <source>the name %1 is outside the folder</source>
        <translation>the name %1 is outside the folder</translation>
    </message>
    <message>
        <source>The sender offered the file name %1, which leads outside the folder %2. The transfer was refused.</source>
        <translation>The sender offered the file name %1, which leads outside the folder %2. The transfer was refused.</translation>
    </message>
    <message>
        <source>%1 failed</source>
        <translation>%1 failed</translation>
    </message>
    <message>
        <source>The transfer failed. %1 said: %2</source>
        <translation>The transfer failed. %1 said: %2</translation>
    </message>
    <message>
        <source>(nothing)</source>
        <translation>(nothing)</translation>
    </message>
    <message>
        <source>%1 ended unexpectedly</source>
        <translation>%1 ended unexpectedly</translation>
    </message>
    <message>
        <source>The program %1 ended unexpectedly (signal %2). The transfer is incomplete.</source>
        <translation>The program %1 ended unexpectedly (signal %2). The transfer is incomplete.</translation>
    </message>
    <message>
        <source>[sent %1 by %2]</source>
        <extracomment>&quot;[sent firmware.bin by YMODEM]&quot;</extracomment>
        <translation>[sent %1 by %2]</translation>
    </message>
    <message>
        <source>[sending %1 by %2 stopped: %3]</source>
        <translation>[sending %1 by %2 stopped: %3]</translation>
    </message>
    <message>
        <source>[received %1 by %2 into %3]</source>
        <extracomment>&quot;[received a.bin, b.bin by ZMODEM into /home/me/in]&quot;</extracomment>
        <translation>[received %1 by %2 into %3]</translation>
    </message>
    <message>
        <source>[receiving by %1 into %2 stopped: %3]</source>
        <translation>[receiving by %1 into %2 stopped: %3]</translation>
    </message>
    <message>
        <source>The serial port is not connected.</source>
        <translation>The serial port is not connected.</translation>
    </message>
    <message>
        <source>The line took no more bytes, so the sending stopped.
Without flow control the program does not wait for a device that stops taking bytes; if the device holds the line back, choose Line &gt; Flow control.</source>
        <translation>The line took no more bytes, so the sending stopped.
Without flow control the program does not wait for a device that stops taking bytes; if the device holds the line back, choose Line &gt; Flow control.</translation>
    </message>
    <message>
        <source>A ZMODEM sender on the line is waiting to send files.
Receive them into %1?</source>
        <translation>A ZMODEM sender on the line is waiting to send files.
Receive them into %1?</translation>
    </message>
    <message>
        <source>Receive</source>
        <extracomment>The buttons of the box that offers to receive a ZMODEM sender&apos;s files: into the folder it names, into one chosen now, or not at all.</extracomment>
        <translation>Receive</translation>
    </message>
    <message>
        <source>Choose Folder...</source>
        <translation>Choose Folder...</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignore</translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>[interface] language is &quot;%1&quot;, not ko or en; the locale chooses the language.</source>
        <extracomment>A line of the settings file&apos;s box; %1 is the value the file gives.</extracomment>
        <translation>[interface] language is &quot;%1&quot;, not ko or en; the locale chooses the language.</translation>
    </message>
</context>
<context>
    <name>LineMenu</name>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Flow control</source>
        <translation>Flow control</translation>
    </message>
    <message>
        <source>Keep device setting</source>
        <extracomment>Flow control: hardware flow control as the serial driver has it, XON/XOFF off.</extracomment>
        <translation>Keep device setting</translation>
    </message>
    <message>
        <source>None</source>
        <extracomment>Flow control: none at all.</extracomment>
        <translation>None</translation>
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
        <translation>Send Break</translation>
    </message>
    <message>
        <source>A raw TCP port carries bytes only: it has no control channel for the line.</source>
        <translation>A raw TCP port carries bytes only: it has no control channel for the line.</translation>
    </message>
    <message>
        <source>This device has no modem lines.</source>
        <translation>This device has no modem lines.</translation>
    </message>
    <message>
        <source>Under RTS/CTS flow control the driver drives RTS.</source>
        <translation>Under RTS/CTS flow control the driver drives RTS.</translation>
    </message>
    <message>
        <source>Connect first.</source>
        <translation>Connect first.</translation>
    </message>
    <message>
        <source>A break is being sent.</source>
        <translation>A break is being sent.</translation>
    </message>
    <message>
        <source>Reconnect Automatically</source>
        <extracomment>Menu item: while checked, a connection whose device goes away (unplugged, reset, a server that closes) waits for it and opens it again when it is back.</extracomment>
        <translation>Reconnect Automatically</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not one of keep, none, rtscts or xonxoff.</source>
        <extracomment>A key of the settings file holds a value that names no choice.</extracomment>
        <translation>%1 is &quot;%2&quot;, not one of keep, none, rtscts or xonxoff.</translation>
    </message>
    <message>
        <source>%1 is &quot;%2&quot;, not true or false.</source>
        <translation>%1 is &quot;%2&quot;, not true or false.</translation>
    </message>
    <message>
        <source>In the settings file %1:
%2
The Line menu starts with its defaults for these.</source>
        <extracomment>The settings file&apos;s name, then one line for each key that means nothing.</extracomment>
        <translation>In the settings file %1:
%2
The Line menu starts with its defaults for these.</translation>
    </message>
</context>
<context>
    <name>MenuTemplate</name>
    <message>
        <source>Copy	Ctrl+C</source>
        <extracomment>The log pane&apos;s context menu; &amp; marks an access key, the text after the tab a shortcut.</extracomment>
        <translation>Copy	Ctrl+C</translation>
    </message>
    <message>
        <source>Select All	Ctrl+A</source>
        <translation>Select All	Ctrl+A</translation>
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
        <translation>Error</translation>
    </message>
    <message>
        <source>Question</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>ModemLamps</name>
    <message>
        <source>Modem lines</source>
        <translation>Modem lines</translation>
    </message>
    <message>
        <source>%1 on</source>
        <extracomment>A modem line&apos;s state for screen readers: &quot;CTS on&quot;, &quot;DCD off&quot;.</extracomment>
        <translation>%1 on</translation>
    </message>
    <message>
        <source>%1 off</source>
        <translation>%1 off</translation>
    </message>
</context>
<context>
    <name>ModuleProfile</name>
    <message>
        <source>The file is not JSON text (%1 at character %2).</source>
        <extracomment>%1 is the JSON reader&apos;s reason, %2 the character offset where it stopped.</extracomment>
        <translation>The file is not JSON text (%1 at character %2).</translation>
    </message>
    <message>
        <source>The file is not a module profile (no JSON object).</source>
        <translation>The file is not a module profile (no JSON object).</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is missing or not a whole number of 1 or more.</source>
        <translation>The entry &quot;%1&quot; is missing or not a whole number of 1 or more.</translation>
    </message>
    <message>
        <source>The file has format version %1, from a newer program; this program reads format version %2 and older.</source>
        <extracomment>%1 is the file&apos;s format version, %2 the newest this program reads.</extracomment>
        <translation>The file has format version %1, from a newer program; this program reads format version %2 and older.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is missing or neither &quot;NX500M&quot; nor &quot;QT500&quot;.</source>
        <extracomment>%1 is the entry&apos;s name; NX500M and QT500 are the two device types.</extracomment>
        <translation>The entry &quot;%1&quot; is missing or neither &quot;NX500M&quot; nor &quot;QT500&quot;.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is missing or not an object.</source>
        <translation>The entry &quot;%1&quot; is missing or not an object.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; is not one of this window&apos;s registers.</source>
        <translation>The register &quot;%1&quot; is not one of this window&apos;s registers.</translation>
    </message>
    <message>
        <source>There is no such file.</source>
        <translation>There is no such file.</translation>
    </message>
    <message>
        <source>The file is larger than %1 KiB; a module profile is far smaller.</source>
        <extracomment>%1 is a size in KiB.</extracomment>
        <translation>The file is larger than %1 KiB; a module profile is far smaller.</translation>
    </message>
    <message>
        <source>The register &quot;%1&quot; is given twice.</source>
        <extracomment>%1 is the name of an entry or a register the file gives twice.</extracomment>
        <translation>The register &quot;%1&quot; is given twice.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is given twice.</source>
        <translation>The entry &quot;%1&quot; is given twice.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; is not one of a module profile&apos;s entries (format_version, device_type, registers).</source>
        <extracomment>%1 is the file&apos;s entry; the three names after it are a profile&apos;s entries.</extracomment>
        <translation>The entry &quot;%1&quot; is not one of a module profile&apos;s entries (format_version, device_type, registers).</translation>
    </message>
    <message>
        <source>The value of the register &quot;%1&quot; is not hexadecimal byte pairs.</source>
        <translation>The value of the register &quot;%1&quot; is not hexadecimal byte pairs.</translation>
    </message>
    <message numerus="yes">
        <source>The register &quot;%1&quot; takes %n byte pair(s), not %2.</source>
        <extracomment>%1 is the register&apos;s name, %n the number of byte pairs it takes, %2 the number the file gives.</extracomment>
        <translation>
            <numerusform>The register &quot;%1&quot; takes %n byte pair, not %2.</numerusform>
            <numerusform>The register &quot;%1&quot; takes %n byte pairs, not %2.</numerusform>
        </translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>It is not a regular file.</translation>
    </message>
</context>
<context>
    <name>PlotMenu</name>
    <message>
        <source>Plot</source>
        <extracomment>Tools menu item that opens the plot window.</extracomment>
        <translation>Plot</translation>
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
        <translation>data bits %1, parity %2, stop bits %3</translation>
    </message>
    <message>
        <source>장치 %1에 접근할 권한이 없습니다%2.</source>
        <extracomment>%1 is the device path, %2 the system&apos;s reason in parentheses (or nothing).</extracomment>
        <translation>You have no permission to use the device %1%2.</translation>
    </message>
    <message>
        <source> 장치의 접근 권한을 확인하십시오.</source>
        <translation> Check the device&apos;s access rights.</translation>
    </message>
    <message>
        <source> 장치를 소유한 &apos;%1&apos; 그룹에 사용자를 추가한 뒤 (sudo usermod -aG %1 $USER) 다시 로그인하십시오.</source>
        <extracomment>Follows the sentence about the missing permission. %1 is the group to join.</extracomment>
        <translation> Add your user to the group &apos;%1&apos; that owns the device (sudo usermod -aG %1 $USER), then log in again.</translation>
    </message>
    <message>
        <source>장치가 속도 %1 bps를 지원하지 않습니다</source>
        <extracomment>%1 is the rate asked for; the reason or what the driver did follows.</extracomment>
        <translation>The device does not support the rate %1 bps</translation>
    </message>
    <message>
        <source> (드라이버가 %1 bps로 바꿈).</source>
        <extracomment>Follows &quot;the device does not support the rate&quot;; %1 is the rate the driver set.</extracomment>
        <translation> (the driver set %1 bps).</translation>
    </message>
    <message>
        <source>%1의 호스트를 찾을 수 없습니다%2. 호스트 이름을 확인하십시오.</source>
        <translation>The host of %1 cannot be found%2. Check the host name.</translation>
    </message>
    <message>
        <source>서버 %1이(가) 연결을 거부했습니다%2. 그 포트에서 기다리는 서버가 없습니다.</source>
        <translation>The server %1 refused the connection%2. No server is listening on that port.</translation>
    </message>
    <message>
        <source>서버 %1에 닿을 수 없습니다%2.</source>
        <translation>The server %1 cannot be reached%2.</translation>
    </message>
    <message>
        <source>서버 %1에 연결하지 못했습니다: 시간이 초과되었습니다%2.</source>
        <translation>Could not connect to the server %1: timed out%2.</translation>
    </message>
    <message>
        <source>서버 %1의 포트를 다른 사용자가 쓰고 있습니다%2. 서버는 한 번에 한 연결만 받습니다.</source>
        <translation>Another user is using the port of the server %1%2. The server takes one connection at a time.</translation>
    </message>
    <message>
        <source>서버 %1이(가) 연결을 닫았습니다%2.</source>
        <translation>The server %1 closed the connection%2.</translation>
    </message>
    <message>
        <source>서버 %1이(가) %2을(를) 거부했습니다. RFC 2217 포트가 아니라면 tcp://로 연결하십시오.</source>
        <extracomment>%1 is the server, %2 the telnet option it refused.</extracomment>
        <translation>The server %1 refused %2. If it is not an RFC 2217 port, connect with tcp://.</translation>
    </message>
    <message>
        <source>서버 %1이(가) %2에 응답하지 않았습니다.</source>
        <extracomment>%1 is the server, %2 the request it left unanswered.</extracomment>
        <translation>The server %1 did not answer %2.</translation>
    </message>
    <message>
        <source>서버 %1이(가) %2 대신 %3(으)로 설정했습니다.</source>
        <extracomment>%1 is the server, %2 the setting asked for, %3 the one the server runs instead.</extracomment>
        <translation>The server %1 set %3 instead of %2.</translation>
    </message>
    <message>
        <source>서버 %1이(가) 텔넷 규약에 어긋나는 데이터를 보냈습니다%2.</source>
        <translation>The server %1 sent data against the telnet protocol%2.</translation>
    </message>
    <message>
        <source>이 컴퓨터에는 COM%1 포트가 없습니다.</source>
        <translation>This computer has no port COM%1.</translation>
    </message>
    <message>
        <source>장치 %1을(를) 찾을 수 없습니다. 분리되었을 수 있습니다%2.</source>
        <translation>The device %1 cannot be found. It may have been unplugged%2.</translation>
    </message>
    <message>
        <source>서버 %1과(와)의 연결이 끊어졌습니다%2.</source>
        <translation>The connection to the server %1 was lost%2.</translation>
    </message>
    <message>
        <source>장치 %1이(가) 분리되었거나 상대편이 회선을 닫았습니다%2.</source>
        <translation>The device %1 was unplugged, or the other side closed the line%2.</translation>
    </message>
    <message>
        <source>다른 프로그램이 장치 %1을(를) 사용하고 있습니다%2.</source>
        <translation>Another program is using the device %1%2.</translation>
    </message>
    <message>
        <source>장치가 통신 설정(%1)을 지원하지 않습니다%2.</source>
        <translation>The device does not support the line settings (%1)%2.</translation>
    </message>
    <message>
        <source>%1은(는) 시리얼 장치가 아닙니다%2.</source>
        <translation>%1 is not a serial device%2.</translation>
    </message>
    <message>
        <source>장치 %1을(를) 열 수 없습니다%2.</source>
        <translation>The device %1 cannot be opened%2.</translation>
    </message>
    <message>
        <source>BINARY (8비트 그대로 전송)</source>
        <extracomment>The telnet option the server refused, shown in &quot;The server ... refused %2&quot;.</extracomment>
        <translation>BINARY (8-bit data unchanged)</translation>
    </message>
    <message>
        <source>텔넷 옵션 협상 (RFC 2217 포트가 아닐 수 있습니다)</source>
        <translation>the telnet option negotiation (it may not be an RFC 2217 port)</translation>
    </message>
    <message>
        <source>The server %1 sends data before the negotiation is done (more than %2 MiB). If it is a raw TCP port, pin it as tcp:// instead.</source>
        <extracomment>%1 is the server&apos;s URL, %2 the most the port keeps, in MiB. An RFC 2217 port answers the telnet negotiation before the device&apos;s data flows.</extracomment>
        <translation>The server %1 sends data before the negotiation is done (more than %2 MiB). If it is a raw TCP port, pin it as tcp:// instead.</translation>
    </message>
    <message>
        <source>The server %1 sends telnet negotiation requests but does not read the answers.</source>
        <extracomment>%1 is the server&apos;s URL.</extracomment>
        <translation>The server %1 sends telnet negotiation requests but does not read the answers.</translation>
    </message>
</context>
<context>
    <name>PortTransport</name>
    <message>
        <source>This port has no control channel for its line.</source>
        <extracomment>A raw network port (tcp://) carries bytes only: no flow control, no modem lines, no break.</extracomment>
        <translation>This port has no control channel for its line.</translation>
    </message>
</context>
<context>
    <name>ProfileMenu</name>
    <message>
        <source>Module Profile</source>
        <translation>Module Profile</translation>
    </message>
    <message>
        <source>Save Profile...</source>
        <translation>Save Profile...</translation>
    </message>
    <message>
        <source>Load Profile...</source>
        <translation>Load Profile...</translation>
    </message>
    <message>
        <source>Write All</source>
        <translation>Write All</translation>
    </message>
    <message>
        <source>Write All and Verify</source>
        <translation>Write All and Verify</translation>
    </message>
    <message>
        <source>Stop Write All</source>
        <extracomment>Ends a running Write All after the command that is under way.</extracomment>
        <translation>Stop Write All</translation>
    </message>
    <message>
        <source>Save Profile</source>
        <translation>Save Profile</translation>
    </message>
    <message>
        <source>Load Profile</source>
        <translation>Load Profile</translation>
    </message>
    <message>
        <source>Module profiles (*.json);;All files (*)</source>
        <extracomment>File type filter of the profile dialogs.</extracomment>
        <translation>Module profiles (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Include the security key</source>
        <extracomment>Tick in the Save Profile dialog; the key is a secret and left out unless ticked.</extracomment>
        <translation>Include the security key</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>The profile could not be saved to %1: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the system&apos;s reason.</extracomment>
        <translation>The profile could not be saved to %1: %2</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Nothing was loaded from %1: %2</source>
        <extracomment>%1 is the file&apos;s path, %2 the reason, which names the entry at fault.</extracomment>
        <translation>Nothing was loaded from %1: %2</translation>
    </message>
    <message>
        <source>The profile %1 was loaded into the write fields. It has no value for these registers, whose fields keep what they held:
%2</source>
        <extracomment>%1 is the file&apos;s path, %2 the registers it lacks, one a line.</extracomment>
        <translation>The profile %1 was loaded into the write fields. It has no value for these registers, whose fields keep what they held:
%2</translation>
    </message>
    <message>
        <source>Only you can then read the file (mode 0600).</source>
        <translation>Only you can then read the file (mode 0600).</translation>
    </message>
    <message>
        <source>No register has been read yet: use Start READ-ALL (or READ) first, then save.</source>
        <translation>No register has been read yet: use Start READ-ALL (or READ) first, then save.</translation>
    </message>
    <message>
        <source>The profile was saved to %1 without these registers (not read yet, or the security key not included):
%2</source>
        <extracomment>%1 is the file&apos;s path, %2 the registers left out, one a line.</extracomment>
        <translation>The profile was saved to %1 without these registers (not read yet, or the security key not included):
%2</translation>
    </message>
</context>
<context>
    <name>RawFileSender</name>
    <message>
        <source>Waiting for XON</source>
        <translation>Waiting for XON</translation>
    </message>
    <message>
        <source>Waiting for CTS</source>
        <translation>Waiting for CTS</translation>
    </message>
</context>
<context>
    <name>Rfc2217LineControl</name>
    <message>
        <source>%1 could not be sent to the server.</source>
        <extracomment>An RFC 2217 command could not be sent: the connection to the server is gone.</extracomment>
        <translation>%1 could not be sent to the server.</translation>
    </message>
    <message>
        <source>The server did not answer %1 within %2 s.</source>
        <extracomment>The RFC 2217 server left a line command unanswered; %2 is the time limit in seconds.</extracomment>
        <translation>The server did not answer %1 within %2 s.</translation>
    </message>
    <message>
        <source>The server refused %1: it answered %2.</source>
        <extracomment>The RFC 2217 server refused a line command: it answered with another state.</extracomment>
        <translation>The server refused %1: it answered %2.</translation>
    </message>
    <message>
        <source>The connection is being closed.</source>
        <extracomment>A line command that was still waiting when the connection was closed.</extracomment>
        <translation>The connection is being closed.</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>is not UTF-8 text</source>
        <translation>is not UTF-8 text</translation>
    </message>
    <message>
        <source>is not in the INI format</source>
        <translation>is not in the INI format</translation>
    </message>
    <message>
        <source>is a folder</source>
        <translation>is a folder</translation>
    </message>
    <message>
        <source>is not a regular file</source>
        <translation>is not a regular file</translation>
    </message>
    <message>
        <source>is larger than %1 bytes</source>
        <translation>is larger than %1 bytes</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>cannot be read: %1</translation>
    </message>
    <message>
        <source>%1 cannot be written as a setting</source>
        <translation>%1 cannot be written as a setting</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>cannot write %1: %2</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>[%1] %2 is given more than once, on lines %3; the last one, on line %4, applies.</source>
        <extracomment>%1 is a group of the settings file, %2 a key in it, %3 the numbers of the lines that give it (&quot;4, 9&quot;), %4 the last of them.</extracomment>
        <translation>[%1] %2 is given more than once, on lines %3; the last one, on line %4, applies.</translation>
    </message>
    <message>
        <source>In the settings file %1:
%2</source>
        <extracomment>%1 is the settings file&apos;s path, %2 one line for each thing that is odd in it.</extracomment>
        <translation>In the settings file %1:
%2</translation>
    </message>
    <message>
        <source>contains NUL bytes, so it is not a text file</source>
        <translation>contains NUL bytes, so it is not a text file</translation>
    </message>
    <message>
        <source>is not in the INI format: line %1 is not a [group], a key=value line or a comment</source>
        <translation>is not in the INI format: line %1 is not a [group], a key=value line or a comment</translation>
    </message>
    <message>
        <source>is a link to %1, which does not exist</source>
        <translation>is a link to %1, which does not exist</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>The settings file %1 %2.

None of its settings apply until it is fixed: the program uses its defaults and leaves the file as it is.</source>
        <translation>The settings file %1 %2.

None of its settings apply until it is fixed: the program uses its defaults and leaves the file as it is.</translation>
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
        <translation>Transfer progress</translation>
    </message>
    <message>
        <source>Bytes transferred</source>
        <translation>Bytes transferred</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Cancel the transfer</source>
        <translation>Cancel the transfer</translation>
    </message>
    <message>
        <source>%1/s</source>
        <translation>%1/s</translation>
    </message>
    <message numerus="yes">
        <source>%n bytes, %1</source>
        <extracomment>Bytes transferred so far of a file whose size is not known, and the rate.</extracomment>
        <translation>
            <numerusform>%n byte, %1</numerusform>
            <numerusform>%n bytes, %1</numerusform>
        </translation>
    </message>
    <message>
        <source>time left unknown</source>
        <translation>time left unknown</translation>
    </message>
    <message>
        <source>%1:%2 left</source>
        <translation>%1:%2 left</translation>
    </message>
    <message>
        <source>%1 of %2 bytes, %3, %4</source>
        <extracomment>Bytes done of the file&apos;s bytes, the rate and the time left: &quot;4096 of 131072 bytes, ...&quot;.</extracomment>
        <translation>%1 of %2 bytes, %3, %4</translation>
    </message>
</context>
<context>
    <name>TtyTransport</name>
    <message>
        <source>The driver does not support this flow control.</source>
        <extracomment>The serial driver accepted the call but runs another flow control.</extracomment>
        <translation>The driver does not support this flow control.</translation>
    </message>
</context>
<context>
    <name>platform::Dialog</name>
    <message>
        <source>&amp;Restore</source>
        <extracomment>The window menu (Alt+Space); &amp; marks the access key, the text after the tab a shortcut.</extracomment>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Move</source>
        <translation>&amp;Move</translation>
    </message>
    <message>
        <source>&amp;Size</source>
        <translation>&amp;Size</translation>
    </message>
    <message>
        <source>Mi&amp;nimize</source>
        <translation>Mi&amp;nimize</translation>
    </message>
    <message>
        <source>Ma&amp;ximize</source>
        <translation>Ma&amp;ximize</translation>
    </message>
    <message>
        <source>&amp;Close	Alt+F4</source>
        <translation>&amp;Close	Alt+F4</translation>
    </message>
    <message>
        <source>Window menu</source>
        <extracomment>What a screen reader says of the window menu (Alt+Space), which it lists in the window.</extracomment>
        <translation>Window menu</translation>
    </message>
</context>
</TS>
