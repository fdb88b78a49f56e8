add_compile_options(-Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(QUORLITH_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(QUORLITH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QUORLITH_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  # Our code carries libFuzzer's coverage hooks and both sanitizers; only the fuzz
  # targets link the fuzzer's main (fuzzers/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g -O1)
  add_link_options(-fsanitize=address,undefined)
endif()
