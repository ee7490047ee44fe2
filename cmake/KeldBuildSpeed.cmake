# Build speed: a compiler cache shared by every clone on the machine, unity builds of the project's
# targets, and (on request) no debug information. Included by the main build and the fuzz build.
#
# The cache (ccache, installed by scripts/setup) is keyed on paths relative to the repository root,
# so a clone in another folder reuses the entries of an earlier build of the same sources. Paths
# that reach the objects (__FILE__, assertion texts) are written relative to the root as well.

option(KELD_COMPILER_CACHE "Compile through ccache where it is installed" ON)
option(KELD_UNITY_BUILD "Compile the project's targets as unity batches" ON)
set(KELD_UNITY_BATCH_SIZE 16 CACHE STRING "Source files per unity batch")
option(KELD_DEBUG_INFO "Emit debug information in Debug builds" ON)

get_filename_component(KELD_REPO_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

if(KELD_COMPILER_CACHE)
    find_program(KELD_CCACHE ccache)
    if(KELD_CCACHE)
        # The precompiled headers are rebuilt in each clone: their time stamps and the macros they
        # define are hashed by content instead of being a reason to miss.
        set(keld_launcher ${CMAKE_COMMAND} -E env
            "CCACHE_BASEDIR=${KELD_REPO_ROOT}"
            CCACHE_NOHASHDIR=true
            "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
            ${KELD_CCACHE})
        set(CMAKE_CXX_COMPILER_LAUNCHER ${keld_launcher})
        set(CMAKE_C_COMPILER_LAUNCHER ${keld_launcher})
    endif()
endif()
add_compile_options("-ffile-prefix-map=${KELD_REPO_ROOT}/=")

if(KELD_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KELD_UNITY_BATCH_SIZE})
endif()

if(NOT KELD_DEBUG_INFO)
    add_compile_options(-g0)
endif()

# QtTest hands every test target the absolute paths of its source and build folders (for
# QFINDTESTDATA, which the tests do not use): they would make every test object differ from clone
# to clone. Called after Qt6 Test is found.
function(keld_relocatable_qt_test)
    if(TARGET Qt6::Test)
        get_target_property(defs Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
        list(FILTER defs EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
        set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${defs}")
    endif()
endfunction()
