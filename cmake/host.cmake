# The driver and the reference board as part of a Linux process, over the test firmware.

if(FLAVOUR STREQUAL bench)
    add_compile_options(-O2 -g1)
elseif(FLAVOUR STREQUAL coverage)
    add_compile_options(-O1 -g1 -fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
else()
    # Firmware records are packed and stand at any offset, which x86 allows.
    set(sanitizers -fsanitize=address,undefined -fno-sanitize=alignment,function,vptr -fno-sanitize-recover=all)
    set(optimisation $<IF:$<STREQUAL:${FLAVOUR},fuzz>,-O1,-O0>)
    add_compile_options(${optimisation} -g1 -fno-omit-frame-pointer -D_GLIBCXX_ASSERTIONS ${sanitizers})
    add_link_options(${sanitizers})
endif()
if(FLAVOUR STREQUAL fuzz)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
add_compile_options(-ffunction-sections -fdata-sections)

find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

# Whatever under tests/ is not itself a test, a fuzz target or a guest program supports them.
find_sources(support_sources tests)
list(FILTER support_sources EXCLUDE REGEX "_(test|bench|fuzzer)\\.cpp$|^tests/guest/")
add_library(test_support STATIC ${support_sources})
set_source_files_properties(tests/host/paths.cpp PROPERTIES
    COMPILE_DEFINITIONS "SOURCE_FOLDER=\"${PROJECT_SOURCE_DIR}\";BUILD_FOLDER=\"${PROJECT_BINARY_DIR}\"")

add_library(product OBJECT ${PLATFORM_SOURCES} ${DRIVER_SOURCES} ${BOARD_SOURCES})
add_library(test_main OBJECT tests/host/test_main.cpp)
add_dependencies(product generated_headers)
add_dependencies(test_support generated_headers)

function(host_program name)
    add_executable(${name} ${ARGN})
    add_dependencies(${name} generated_headers firmware_files)
    target_link_libraries(${name} product test_support GTest::gmock GTest::gtest ${THIRD_PARTY_ARCHIVES})
endfunction()

# test_program(NAME PATTERN): one program for all the sources that match, and a CTest entry for each of its tests.
function(test_program name pattern)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${pattern})
    if(sources)
        host_program(${name} ${sources})
        target_link_libraries(${name} test_main)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
    endif()
endfunction()

if(FLAVOUR STREQUAL bench)
    test_program(benchmarks tests/bench/*_bench.cpp)
    return()
endif()

if(NOT FLAVOUR STREQUAL fuzz)
    foreach(folder platform core forms gui frontend netupdate board)
        test_program(${folder}_tests tests/${folder}/*_test.cpp)
    endforeach()
endif()

# Outside the fuzz flavour a target only replays its seeds.
add_custom_target(fuzzers)
file(GLOB fuzz_targets CONFIGURE_DEPENDS tests/fuzz/*_fuzzer.cpp)
foreach(source IN LISTS fuzz_targets)
    string(REGEX REPLACE ".*/(.+)_fuzzer\\.cpp" "\\1" name ${source})
    host_program(${name}_fuzzer EXCLUDE_FROM_ALL ${source})
    add_dependencies(fuzzers ${name}_fuzzer)
    if(FLAVOUR STREQUAL fuzz)
        target_link_options(${name}_fuzzer PRIVATE -fsanitize=fuzzer)
    else()
        target_sources(${name}_fuzzer PRIVATE tests/fuzz/replay_main.cpp)
        add_test(NAME Seeds.${name} COMMAND ${name}_fuzzer ${PROJECT_SOURCE_DIR}/tests/fuzz/seeds/${name})
    endif()
endforeach()
