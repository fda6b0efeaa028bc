@echo off
rem Restores the host's English interface.
call :ReadRoot
set "Oldbin=%Root%\bin"
if not exist "%Oldbin%\EN\" (
  echo [执行错误]：当前使用的是英文版！。
  goto :eof
)
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Common.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Client.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Design.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Interbase.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Mssql.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Oracle.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Db2.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Informix.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Sybase.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Odbc.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Provider.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Explorer.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Schema.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Pool.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Trace.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Data.Metadata.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Kvw.Framework.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Kvw.Designer.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Kvw.Modeling.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Kvw.Refactoring.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Kvw.Interop.dll"
gacutil.exe /if "%Oldbin%\Ondrelle.Kvw.Help.dll"
rd /s /q "%Oldbin%\EN"
del /q "%Oldbin%\*.chs"
call :ReadRoot
call :SetHostLocale CHS EN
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
