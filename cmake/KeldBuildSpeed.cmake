# Build speed: a compiler cache shared by every clone on the machine, unity builds of the project's
# targets, (on request) no debug information, test objects free of the clone's paths, and a lean
# moc. Included by the main build and the fuzz build.
#
# The cache (ccache, installed by scripts/setup) is keyed on paths relative to the repository root,
# so a clone in another folder reuses the entries of an earlier build of the same sources. Paths
# that reach the objects (__FILE__, assertion texts) are written relative to the root as well.

option(KELD_COMPILER_CACHE "Compile through ccache where it is installed" ON)
option(KELD_UNITY_BUILD "Compile the project's targets as unity batches" ON)
# Source files per unity batch, on average (cmake/unity-batches.txt is counted in it).
set(KELD_UNITY_BATCH_SIZE 32)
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
            "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime")
        if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            # clang's precompiled headers record the folder they were built in: each is built
            # without the cache and the files using it hash a checksum of its inputs instead
            # (see the script), and they carry no time stamps, which the cache cannot hash.
            list(APPEND keld_launcher CCACHE_PCH_EXTSUM=true
                ${CMAKE_CURRENT_LIST_DIR}/clang-cache-launch.sh)
            add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
        endif()
        list(APPEND keld_launcher ${KELD_CCACHE})
        set(CMAKE_CXX_COMPILER_LAUNCHER ${keld_launcher})
        set(CMAKE_C_COMPILER_LAUNCHER ${keld_launcher})
    endif()
endif()
add_compile_options("-ffile-prefix-map=${KELD_REPO_ROOT}/=")

if(KELD_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    # GCC warns of a class that holds a type of the anonymous namespace unless the class is in the
    # main file; in a batch the main file is the generated one, so every such class of a .cpp
    # would be reported.
    add_compile_options($<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
endif()

# Every C and C++ source of a target compiles in a unity batch, and adding or removing a file
# changes only the batch it belongs to: every other batch keeps its object and its compiler-cache
# entries (in a branch, in a second clone, in CI). A source's batch is a stable hash of its path in
# the repository modulo the target's number of batches, which cmake/unity-batches.txt fixes per
# target; a target not listed there gets one batch per KELD_UNITY_BATCH_SIZE sources of today, and
# `scripts/check-unity` fails until it is listed. Raising a target's number re-forms its batches:
# worth it only when they have grown to twice the batch size or so.
# Generated sources (moc, resources, in the build folder) compile on their own, as CMake does.
set(KELD_UNITY_BATCHES_FILE "${CMAKE_CURRENT_LIST_DIR}/unity-batches.txt")

function(keld_unity_groups target listed_batches)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(entries "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cc|cxx|c)$" OR source MATCHES "^\\$<")
            continue()
        endif()
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
        file(RELATIVE_PATH relative "${KELD_REPO_ROOT}" "${path}")
        if(relative MATCHES "^\\.\\./" OR path MATCHES "^${CMAKE_BINARY_DIR}/")
            continue()
        endif()
        list(APPEND entries "${relative}|${path}")
    endforeach()
    list(LENGTH entries count)
    if(count EQUAL 0)
        return()
    endif()
    if(listed_batches)
        set(batches ${listed_batches})
    else()
        math(EXPR batches "(${count} + ${KELD_UNITY_BATCH_SIZE} - 1) / ${KELD_UNITY_BATCH_SIZE}")
    endif()
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 relative)
        list(GET parts 1 path)
        string(MD5 hash "${relative}")
        string(SUBSTRING "${hash}" 0 7 prefix)
        math(EXPR batch "0x${prefix} % ${batches}")
        set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
            PROPERTIES UNITY_GROUP "b${batch}")
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()

function(keld_unity_groups_in_directory directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        # moc runs again when a source joins the target: the list of its sources is a file that
        # changes only then, and the target's moc step depends on it (otherwise a test file added
        # to an existing build finds no generated moc file).
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            get_target_property(sources ${target} SOURCES)
            set(list_file "${CMAKE_BINARY_DIR}/keld_autogen_sources/${target}.txt")
            string(REPLACE ";" "\n" listed_sources "${sources}")
            file(CONFIGURE OUTPUT "${list_file}" CONTENT "${listed_sources}\n")
            set_property(TARGET ${target} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS "${list_file}")
        endif()
        get_target_property(unity ${target} UNITY_BUILD)
        if(unity)
            keld_unity_groups(${target} "${KELD_UNITY_BATCHES_${target}}")
        endif()
    endforeach()
    get_property(children DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(child IN LISTS children)
        keld_unity_groups_in_directory("${child}")
    endforeach()
endfunction()

function(keld_apply_unity_groups)
    if(EXISTS "${KELD_UNITY_BATCHES_FILE}")
        file(STRINGS "${KELD_UNITY_BATCHES_FILE}" lines REGEX "^[^#]")
        foreach(line IN LISTS lines)
            if(line MATCHES "^([A-Za-z0-9_.+-]+)[ \t]+([1-9][0-9]*)$")
                set(KELD_UNITY_BATCHES_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
            endif()
        endforeach()
    endif()
    keld_unity_groups_in_directory("${CMAKE_SOURCE_DIR}")
endfunction()
# Once every target of the build is known.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL keld_apply_unity_groups)

if(NOT KELD_DEBUG_INFO)
    add_compile_options(-g0)
endif()

# GCC collects its garbage each time its heap has doubled past a floor of at most 128 MiB; a unity
# batch allocates one to three GiB, and the collections took 4 to 10 % of a batch's compile time.
# Past a floor of 1 GiB it collects once or twice, for some 15 % more memory at the peak.
add_compile_options("$<$<CXX_COMPILER_ID:GNU>:--param=ggc-min-expand=100>"
    "$<$<CXX_COMPILER_ID:GNU>:--param=ggc-min-heapsize=1048576>")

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

# moc reads every header a header includes, the Qt headers too, only to learn which types they
# declare as metatypes and which files they want the generated code to include: about 0.7 s a
# header, the largest step of a cold build, and one that no compiler cache serves. AUTOMOC runs it
# through a small wrapper instead that hands moc only the project's own include folders, and the
# metatype declarations of the installed Qt headers gathered once at configure time. For the
# project's headers that gives the same generated code, save an include of a Qt header that a few
# files' own includes already provide. Called after Qt6 Core is found.
option(KELD_LEAN_MOC "Run moc without the system include folders" ON)
function(keld_lean_moc)
    if(NOT KELD_LEAN_MOC OR NOT TARGET Qt6::moc)
        return()
    endif()
    get_target_property(real_moc Qt6::moc IMPORTED_LOCATION)
    if(NOT real_moc)
        get_target_property(real_moc Qt6::moc LOCATION)
    endif()
    get_target_property(qt_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
    set(qt_root "")
    foreach(dir IN LISTS qt_includes)
        if(EXISTS "${dir}/QtCore/qmetatype.h")
            set(qt_root "${dir}")
        endif()
    endforeach()
    if(NOT real_moc OR NOT qt_root)
        return()
    endif()
    set(dir "${CMAKE_BINARY_DIR}/keld_moc")
    file(GLOB_RECURSE qt_headers "${qt_root}/*.h")
    set(declared "")
    foreach(header IN LISTS qt_headers)
        file(STRINGS "${header}" lines REGEX "Q_DECLARE_METATYPE\\(|QT_DECL_METATYPE_EXTERN")
        foreach(line IN LISTS lines)
            if(line MATCHES "(QT_DECL_METATYPE_EXTERN(_TAGGED)?|Q_DECLARE_METATYPE)\\((.*)$")
                # The first argument: up to the first comma or closing parenthesis outside <>.
                set(rest "${CMAKE_MATCH_3}")
                string(LENGTH "${rest}" length)
                set(depth 0)
                set(type "")
                set(index 0)
                while(index LESS length)
                    string(SUBSTRING "${rest}" ${index} 1 char)
                    if(char STREQUAL "<")
                        math(EXPR depth "${depth} + 1")
                    elseif(char STREQUAL ">")
                        math(EXPR depth "${depth} - 1")
                    elseif(depth EQUAL 0 AND (char STREQUAL "," OR char STREQUAL ")"))
                        break()
                    endif()
                    string(APPEND type "${char}")
                    math(EXPR index "${index} + 1")
                endwhile()
                string(STRIP "${type}" type)
                if(type MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,* ]*$")
                    list(APPEND declared "${type}")
                endif()
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES declared)
    list(REMOVE_ITEM declared T TYPE Type TYPENAME)
    list(SORT declared)
    # QStringLiteral as well: moc's tokenizer takes a raw string literal apart when it sees it bare.
    set(content "// The metatypes that the installed Qt headers declare, for moc only.\n")
    string(APPEND content "#define QStringLiteral(str) QString(str)\n")
    foreach(type IN LISTS declared)
        string(APPEND content "Q_DECLARE_METATYPE(${type})\n")
    endforeach()
    file(CONFIGURE OUTPUT "${dir}/qt_metatypes.h" CONTENT "${content}")
    file(CONFIGURE OUTPUT "${dir}/moc" @ONLY CONTENT [=[#!/usr/bin/env bash
# moc with the project's own include folders only (see cmake/KeldBuildSpeed.cmake).
args=()
for arg in "$@"; do
  case "$arg" in
    -I@KELD_REPO_ROOT@/*|-I@CMAKE_BINARY_DIR@/*) args+=("$arg") ;;
    -I*) ;;
    *) args+=("$arg") ;;
  esac
done
exec "@real_moc@" --include "@dir@/qt_metatypes.h" "${args[@]}"
]=])
    file(CHMOD "${dir}/moc" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
        GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION "${dir}/moc")
endfunction()
