REM 複線（角丸め）　連続線：指示点１，２，３…に沿って
REM #jww
REM #cd
REM #h0
REM #1 始点を指示してください
REM #2# 次の点を指示してください（終わりは右ボタン以外で）
REM #2-
REM #e
multiline.exe 2
