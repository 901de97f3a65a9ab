# What `cmake --install` puts where: the programs, their manual pages, the desktop entry,
# icon and MIME type of the desktop program, the bash completion, and the documents and
# examples. Kept apart from src/, so that the list of source folders can change freely.
include(GNUInstallDirs)

set(VELMORA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/velmora)
set(VELMORA_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS velmora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET velmora-gui)
  install(TARGETS velmora-gui RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES README.md LICENSE DESTINATION ${VELMORA_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${VELMORA_DOCDIR}/examples)

if(NOT UNIX)
  return()
endif()

# The Debian changelog names the version being packaged.
file(STRINGS ${VELMORA_DATA}/debian/changelog changelog_heading LIMIT_COUNT 1)
if(NOT changelog_heading MATCHES "^velmora \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog must begin with the entry of velmora "
                      "${PROJECT_VERSION}, not: ${changelog_heading}")
endif()

# Manual pages and the changelog are installed compressed, as Debian has them; gzip -n
# keeps no name or time, so that every build gives the same bytes.
find_program(VELMORA_GZIP gzip REQUIRED)
set(compressed_dir ${PROJECT_BINARY_DIR}/compressed)
set(compressed)
foreach(source man/velmora.1 man/velmora-gui.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${compressed_dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${compressed_dir}
    COMMAND ${VELMORA_GZIP} -9 -n -c ${VELMORA_DATA}/${source} > ${compressed_dir}/${name}.gz
    DEPENDS ${VELMORA_DATA}/${source}
    VERBATIM)
  list(APPEND compressed ${compressed_dir}/${name}.gz)
endforeach()
add_custom_target(velmora_compressed_docs ALL DEPENDS ${compressed})

install(FILES ${compressed_dir}/velmora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${compressed_dir}/changelog.gz ${VELMORA_DATA}/debian/copyright
        DESTINATION ${VELMORA_DOCDIR})
install(FILES ${VELMORA_DATA}/completion/velmora
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

if(TARGET velmora-gui)
  install(FILES ${compressed_dir}/velmora-gui.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${VELMORA_DATA}/velmora.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VELMORA_DATA}/velmora-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME velmora.xml)
  set(icons ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
  install(FILES ${VELMORA_DATA}/icons/velmora.svg DESTINATION ${icons}/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${VELMORA_DATA}/icons/velmora-${size}.png
            DESTINATION ${icons}/${size}x${size}/apps RENAME velmora.png)
  endforeach()
endif()
