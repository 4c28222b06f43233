REM 複線（角丸め）　１区間：指示点１－２に沿って
REM #jww
REM #cd
REM #h0
REM #1 始点を指示してください
REM #2 終点を指示してください
REM #2-
REM #e
multiline.exe 1
