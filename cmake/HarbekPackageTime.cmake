# Read by cpack before it packs. Every file in the packages gets the time SOURCE_DATE_EPOCH, by default the
# last commit's, so two packings of one commit give the same packages.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C ${CPACK_HARBEK_SOURCE_DIR} log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(epoch MATCHES "^[0-9]+$")
        set(ENV{SOURCE_DATE_EPOCH} ${epoch})
    else()
        message(STATUS "No commit to date the packages by: their files carry the packing's time")
    endif()
endif()
