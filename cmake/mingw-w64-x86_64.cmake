# Cross build for 64-bit Windows with Debian's mingw-w64 compilers
# (packages g++-mingw-w64-x86-64 and gcc-mingw-w64-x86-64):
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# Debian ships each compiler in a win32 and a posix thread model. The
# prepared transformations and the tool run worker threads (std::thread),
# which GCC 12's win32 model lacks, so the posix model is taken where it is
# installed; everything is linked statically, winpthreads included, and the
# DLLs import nothing beyond KERNEL32.dll and msvcrt.dll either way. The
# library of the seven exports starts no threads and builds with either:
#
#   -DLAGETRANS_MINGW_THREADS=win32
#
# takes the win32 model first (then only the target lagetrans builds).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MINGW_TRIPLET x86_64-w64-mingw32)
# try_compile projects read this file again and need the choice too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES LAGETRANS_MINGW_THREADS)
if(LAGETRANS_MINGW_THREADS STREQUAL "win32")
  set(mingw_thread_models win32 posix)
else()
  set(mingw_thread_models posix win32)
endif()
list(TRANSFORM mingw_thread_models PREPEND ${MINGW_TRIPLET}-gcc- OUTPUT_VARIABLE mingw_c_names)
list(TRANSFORM mingw_thread_models PREPEND ${MINGW_TRIPLET}-g++- OUTPUT_VARIABLE mingw_cxx_names)

find_program(MINGW_C_COMPILER NAMES ${mingw_c_names} ${MINGW_TRIPLET}-gcc REQUIRED)
find_program(MINGW_CXX_COMPILER NAMES ${mingw_cxx_names} ${MINGW_TRIPLET}-g++ REQUIRED)
find_program(MINGW_RC_COMPILER NAMES ${MINGW_TRIPLET}-windres)

set(CMAKE_C_COMPILER ${MINGW_C_COMPILER})
set(CMAKE_CXX_COMPILER ${MINGW_CXX_COMPILER})
if(MINGW_RC_COMPILER)
  set(CMAKE_RC_COMPILER ${MINGW_RC_COMPILER})
endif()

# Headers and libraries come from the cross environment only; programs run
# on the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
