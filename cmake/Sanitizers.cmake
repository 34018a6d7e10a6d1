# AddressSanitizer + UndefinedBehaviorSanitizer builds.
#
# VELTRIX_SANITIZE builds everything instrumented (build-asan/, run by scripts/sanitize.sh).
# VELTRIX_FUZZ (clang only) does the same and adds libFuzzer's coverage instrumentation to our
# code, so that the fuzz targets in fuzz/ steer by the branches of the code they test, not only
# of their own entry point (build-fuzz/, run by scripts/fuzz.sh).
#
# Every executable built this way carries the run-time defaults of sanitizers/: a finding stops
# the program (also from a test binary started by hand, without any environment set), and leaks
# inside system libraries are suppressed.

option(VELTRIX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VELTRIX_FUZZ "Build the libFuzzer targets in fuzz/ (needs clang; sanitizers on)" OFF)

if(VELTRIX_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELTRIX_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

if(VELTRIX_SANITIZE OR VELTRIX_FUZZ)
    # No recovery: the first report ends the program, so that no finding scrolls past unnoticed
    # in a passing test.
    # Built to find faults, not to be stepped through: line tables are all the reports need,
    # and -O1 keeps the build and the instrumented code quick (the test command builds twice).
    set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
    set(veltrix_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all)
    add_compile_options(${veltrix_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${veltrix_sanitizers})
    if(VELTRIX_FUZZ)
        add_compile_options(-fsanitize=fuzzer-no-link)
    endif()

    file(READ ${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/lsan.supp VELTRIX_LSAN_SUPPRESSIONS)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/sanitizers/SanitizerDefaults.cpp.in
                   ${CMAKE_CURRENT_BINARY_DIR}/SanitizerDefaults.cpp @ONLY)
    add_library(veltrix_sanitizer_defaults OBJECT ${CMAKE_CURRENT_BINARY_DIR}/SanitizerDefaults.cpp)
endif()

# Links the run-time defaults into every executable defined under dir (call it once, at the end
# of the top-level list file, so that every folder's executables exist).
function(veltrix_add_sanitizer_defaults dir)
    if(NOT TARGET veltrix_sanitizer_defaults)
        return()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            target_link_libraries(${target} PRIVATE veltrix_sanitizer_defaults)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        veltrix_add_sanitizer_defaults(${subdir})
    endforeach()
endfunction()
