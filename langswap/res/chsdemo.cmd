@echo off
rem Switches the host to its translated interface. Run from the folder that
rem holds the translated files in bin\.
call :ReadRoot
set "Newbin=%cd%\bin"
set "Oldbin=%Root%\bin"
if exist "%Oldbin%\EN\" (
  echo [执行错误]：当前使用的是汉化版，请还原英文版再切换！。
  goto :eof
)
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Common.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Client.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Design.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Interbase.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Mssql.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Oracle.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Db2.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Informix.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Sybase.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Odbc.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Provider.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Explorer.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Schema.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Pool.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Trace.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Data.Metadata.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Kvw.Framework.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Kvw.Designer.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Kvw.Modeling.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Kvw.Refactoring.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Kvw.Interop.dll"
gacutil.exe /uf "%Oldbin%\Ondrelle.Kvw.Help.dll"
md "%Oldbin%\EN"
copy /y "%Newbin%\*.*" "%Oldbin%\"
call :ReadRoot
call :SetHostLocale EN CHS
echo 已完成。
goto :eof

:ReadRoot
for /f "tokens=2,*" %%a in ('REG QUERY "HKEY_CURRENT_USER\SOFTWARE\Ondrelle\KVW\9.0" ^| find /i "RootDir"') do set "Root=%%b"
if "%Root:~-1%"=="\" set "Root=%Root:~0,-1%"
goto :eof

rem Changes the host's own locale value from %1 to %2 and nothing else:
rem other programs' values, and values holding "!", stay as they are.
:SetHostLocale
set "Locales=HKEY_CURRENT_USER\Software\Ondrelle\Locales"
set "Host=%Root%\bin\kvw.exe"
set "Current="
for /f "tokens=2,*" %%a in ('REG QUERY "%Locales%" /v "%Host%" 2^>nul ^| find /i "REG_SZ"') do set "Current=%%b"
if /i "%Current%"=="%1" REG ADD "%Locales%" /v "%Host%" /t REG_SZ /d "%2" /f >nul
goto :eof
