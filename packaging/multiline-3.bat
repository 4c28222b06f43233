REM 複線（角丸め）　選択した線・円弧に沿って
REM #jww
REM #cd
REM #h1
REM #ht1
REM #hc 中心線（線・円弧）を範囲選択してください
REM #e
multiline.exe 3
