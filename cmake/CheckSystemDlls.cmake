# Fails when a Windows program needs a DLL that Windows does not bring along
# (libstdc++, libgcc, winpthread, ICU, ...): the programs are linked statically
# so that they run from the folder they are unpacked to.
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAMS="a.exe;b.exe" -P CheckSystemDlls.cmake
cmake_minimum_required(VERSION 3.20)
set(system_dlls
    advapi32 bcrypt comctl32 comdlg32 gdi32 kernel32 msvcrt normaliz ntdll ole32 oleaut32 shell32 shlwapi
    ucrtbase user32 uxtheme version winmm ws2_32)
set(foreign "")
foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" names "${dump}")
  foreach(entry IN LISTS names)
    string(REGEX REPLACE "DLL Name: ([^.]+)\\.[dD][lL][lL].*" "\\1" dll "${entry}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
      list(APPEND foreign "${program}: ${entry}")
    endif()
  endforeach()
  message(STATUS "${program}: ${names}")
endforeach()
if(foreign)
  list(JOIN foreign "\n  " text)
  message(FATAL_ERROR "DLLs that are not part of Windows:\n  ${text}")
endif()
