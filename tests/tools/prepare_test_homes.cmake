# Run before the test areas (cmake -DHOMES=... -DSECRETS=... -DAREAS=a,b/c -P): gives each area (and
# each part of a split area, and each test run from a deep folder) an empty home and temporary
# folder, and starts an empty record of the secrets the fake service hands out, so that the check
# after the run looks only at this run. AREAS names the homes, relative to HOMES.
foreach(var HOMES SECRETS AREAS)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()
file(REMOVE_RECURSE "${HOMES}")
file(REMOVE "${SECRETS}")
get_filename_component(secrets_dir "${SECRETS}" DIRECTORY)
file(MAKE_DIRECTORY "${secrets_dir}")
file(TOUCH "${SECRETS}")
string(REPLACE "," ";" areas "${AREAS}")
foreach(area IN LISTS areas)
    file(MAKE_DIRECTORY "${HOMES}/${area}/tmp")
endforeach()
