@echo off
rem vmprove.bat: Velmora's link to your own provers on Windows. Copy it into the folder
rem Velmora runs in (its current folder) and add a branch for each prover you have.
rem
rem For every "Other" composition Velmora writes the figures to vmprove.in, has the
rem command interpreter run
rem     vmprove.bat PROGRAM
rem where PROGRAM is the composition's Program field, waits for it, and then shows
rem whatever is in vmprove.out. %1 is the program name, in double quotes when it holds
rem blanks, commas, semicolons or equals signs; "%~1" is the name in double quotes
rem either way. Velmora refuses names holding & | < > ^ " % ! ( ), which the command
rem interpreter would act on.

if "%~1" == "show" goto show
rem if "%~1" == "myprover" goto myprover
>vmprove.out echo Unknown prover: %~1
goto :eof

:show
rem Shows the figures as they were handed over: a check that the link works.
copy /b vmprove.in vmprove.out >nul
goto :eof

rem :myprover
rem myprover < vmprove.in > vmprove.out 2>&1
rem goto :eof
