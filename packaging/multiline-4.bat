REM 複線（角丸め）　前回と同じ線をもう一度
REM #jww
REM #cd
REM #h0
REM #e
multiline.exe 4
