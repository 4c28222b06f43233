REM 複線（角丸め）　設定画面：線テーブルを編集
REM #jww
REM #cd
REM #h0
REM #e
multiline.exe
