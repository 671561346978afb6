# libFuzzer targets need clang. Everything compiled in a fuzzing build, JUCE included,
# gets the fuzzer's coverage instrumentation, so that it can steer into the parsers.
set(KESTRUNE_FUZZ_ENABLED OFF)

if(KESTRUNE_BUILD_FUZZ)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        set(KESTRUNE_FUZZ_ENABLED ON)
        add_compile_options(-fsanitize=fuzzer-no-link)
    else()
        message(WARNING "KESTRUNE_BUILD_FUZZ needs clang (CC=clang CXX=clang++); no fuzz targets are built")
    endif()
endif()
