# What an install puts where, under the prefix (make install; the packages split it, debian/*.install):
#   bin/harbek                                  the program
#   share/harbek/                               its forms, skins, language tables and map page
#   lib/harbek/harbek_webengine.so              the map's browser engine    } the package harbek-map
#   share/harbek/leaflet                        a link to Debian's Leaflet  }
#   share/applications/harbek.desktop           the desktop entry
#   share/metainfo/org.example.harbek.metainfo.xml
#   share/icons/hicolor/*/apps/harbek.{png,svg} the program's icon
#   share/man/man1/harbek.1
# Copies of the build's links into the source tree (resources/forms, resources/LANGUAGE) are made from the
# source itself.

set(source_resources ${PROJECT_SOURCE_DIR}/resources)
set(built_resources ${PROJECT_BINARY_DIR}/client/resources)
set(generated ${PROJECT_BINARY_DIR}/install)

install(TARGETS harbek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${source_resources}/forms ${source_resources}/LANGUAGE DESTINATION ${HARBEK_INSTALL_DATADIR}
    PATTERN README.md EXCLUDE)
install(DIRECTORY ${built_resources}/skins DESTINATION ${HARBEK_INSTALL_DATADIR})
install(FILES ${source_resources}/client_Gmap.html DESTINATION ${HARBEK_INSTALL_DATADIR})
install(DIRECTORY ${built_resources}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${source_resources}/desktop/harbek.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${source_resources}/desktop/harbek.metainfo.xml.in ${generated}/org.example.harbek.metainfo.xml
    @ONLY)
install(FILES ${generated}/org.example.harbek.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${source_resources}/desktop/harbek.1.in ${generated}/harbek.1 @ONLY)
install(FILES ${generated}/harbek.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(TARGETS harbek_webengine LIBRARY DESTINATION ${HARBEK_INSTALL_MODULEDIR})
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
")
