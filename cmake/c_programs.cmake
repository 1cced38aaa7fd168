# lagetrans_c_program(TARGET): settings of a program written in C that calls
# the library. clang's UBSan checks calls through function pointers in the
# library's C++ code; the handlers are in the C++ part of its runtime, which
# clang links only into programs linked as C++.
function(lagetrans_c_program target)
  set_target_properties(${target} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON)
  if(CMAKE_C_COMPILER_ID MATCHES "Clang" AND CMAKE_C_FLAGS MATCHES "-fsanitize=[^ ]*undefined")
    set_target_properties(${target} PROPERTIES LINKER_LANGUAGE CXX)
  endif()
endfunction()
