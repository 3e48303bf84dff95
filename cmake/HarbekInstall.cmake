# What an install puts where, under the prefix (cmake --install, make install, make package):
#   bin/harbek                                  the program
#   share/harbek/                               its forms, skins, language tables and map page
#   lib/harbek/harbek_webengine.so              the map's browser engine    } component "map": the
#   share/harbek/leaflet                        a link to Debian's Leaflet  } package harbek-map
#   share/doc/harbek-map/                       as share/doc/harbek/        }
#   share/applications/harbek.desktop           the desktop entry
#   share/metainfo/org.example.harbek.metainfo.xml
#   share/icons/hicolor/*/apps/harbek.{png,svg} the program's icon
#   share/man/man1/harbek.1.gz
#   share/doc/harbek/copyright, changelog.gz    whose it is, and the packages' history
# Everything else comes from the component "harbek". Copies of the build's links into the source tree
# (resources/forms, resources/LANGUAGE) are made from the source itself.

set(source_resources ${PROJECT_SOURCE_DIR}/resources)
set(built_resources ${PROJECT_BINARY_DIR}/client/resources)
set(generated ${PROJECT_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${generated})

# Installed programs carry no debugging information, which names the build machine's folders.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)" ALL_COMPONENTS)

install(TARGETS harbek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT harbek)
install(DIRECTORY ${source_resources}/forms ${source_resources}/LANGUAGE
    DESTINATION ${HARBEK_INSTALL_DATADIR} COMPONENT harbek
    PATTERN README.md EXCLUDE)
install(DIRECTORY ${built_resources}/skins DESTINATION ${HARBEK_INSTALL_DATADIR} COMPONENT harbek)
install(FILES ${source_resources}/client_Gmap.html DESTINATION ${HARBEK_INSTALL_DATADIR} COMPONENT harbek)
install(DIRECTORY ${built_resources}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
    COMPONENT harbek)
install(FILES ${source_resources}/desktop/harbek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
    COMPONENT harbek)
configure_file(${source_resources}/desktop/harbek.metainfo.xml.in ${generated}/org.example.harbek.metainfo.xml
    @ONLY)
install(FILES ${generated}/org.example.harbek.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
    COMPONENT harbek)
# gzip -n: no name or time in the header, so the same sources give the same file.
function(harbek_gzip from to)
    execute_process(COMMAND gzip -9nc ${from} OUTPUT_FILE ${to} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
configure_file(${source_resources}/desktop/harbek.1.in ${generated}/harbek.1 @ONLY)
harbek_gzip(${generated}/harbek.1 ${generated}/harbek.1.gz)
install(FILES ${generated}/harbek.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT harbek)

# The packages' history is written by hand for each release; its newest entry is the project's version.
set(changelog ${source_resources}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
file(STRINGS ${changelog} newest LIMIT_COUNT 1)
if(NOT newest MATCHES "^harbek \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "The newest entry of resources/debian/changelog is not version ${PROJECT_VERSION} "
                        "(project() in CMakeLists.txt): add one for it.")
endif()
harbek_gzip(${changelog} ${generated}/changelog.gz)
install(FILES ${source_resources}/debian/copyright ${generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/harbek COMPONENT harbek)
install(FILES ${source_resources}/debian/copyright ${generated}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/harbek-map COMPONENT map)

install(TARGETS harbek_webengine LIBRARY DESTINATION ${HARBEK_INSTALL_MODULEDIR} COMPONENT map)
# Leaflet stays Debian's (libjs-leaflet), which receives its fixes; the build's own copy is not installed.
# The link is relative, as Debian's policy wants links within /usr: it is made at install, when the prefix
# is known.
install(CODE "
    set(dir \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${HARBEK_INSTALL_DATADIR}\")
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${HARBEK_INSTALL_DATADIR}\" /usr/share/javascript/leaflet)
    message(STATUS \"Installing: \${dir}/leaflet -> \${target}\")
    file(MAKE_DIRECTORY \${dir})
    file(CREATE_LINK \${target} \${dir}/leaflet SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${CMAKE_INSTALL_PREFIX}/${HARBEK_INSTALL_DATADIR}/leaflet\")
" COMPONENT map)
