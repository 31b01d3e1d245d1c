# What an installation holds, and the Debian package made of it (`scripts/package.sh`).
#
# The desktop program looks for the suite's VELK.INI and the help file in its own folder, as on the
# suite's other platforms. Both programs live in <prefix>/lib/lumedra, reached through links in
# <prefix>/bin; VELK.INI there is a link into the system's configuration folder, so the
# administrator keeps it in /etc/lumedra. Every library of the project is static: the programs
# need only the system's shared libraries, and no run path.
include(GNUInstallDirs)

set(LUMEDRA_DIR_PROGRAMA lib/lumedra)
set(LUMEDRA_DIR_CONFIGURACAO ${CMAKE_INSTALL_FULL_SYSCONFDIR}/lumedra)

install(TARGETS lumedra Lumedra2021 RUNTIME DESTINATION ${LUMEDRA_DIR_PROGRAMA})

# The links are made at install time, under the installation's own prefix (DESTDIR included, as the
# package is built): in the build tree they would point at files that exist only once installed.
install(CODE "
  set(_raiz \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(MAKE_DIRECTORY \"\${_raiz}/${CMAKE_INSTALL_BINDIR}\")
  foreach(_programa lumedra Lumedra2021)
    file(CREATE_LINK ../${LUMEDRA_DIR_PROGRAMA}/\${_programa} \"\${_raiz}/${CMAKE_INSTALL_BINDIR}/\${_programa}\" SYMBOLIC)
  endforeach()
  file(CREATE_LINK ${LUMEDRA_DIR_CONFIGURACAO}/VELK.INI \"\${_raiz}/${LUMEDRA_DIR_PROGRAMA}/VELK.INI\" SYMBOLIC)
")
install(DIRECTORY DESTINATION ${LUMEDRA_DIR_CONFIGURACAO})

# The desktop's menu entry and icon.
install(FILES src/shell/recursos/Lumedra2021.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES src/shell/recursos/lumedra2021.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumedra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Módulo Ensino: demonstrativos AUDESP da educação (Quadros 1 a 9)")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Lê a base de dados Firebird do exercício do sistema de contabilidade pública municipal e calcula os "
  "demonstrativos da educação exigidos pela AUDESP (Quadros 1 a 9): o programa Lumedra2021, com "
  "visualização e impressão, e o comando lumedra (PDF, CSV, JSON, planilha).")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvane - Módulo Ensino <suporte@quorvane.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries the programs link are found by dpkg-shlibdeps; what they load at run time
# is not: the database driver of Qt, the platform plugins, the embedded database engine, the
# fonts the printer fonts are mapped to, and Qt's Portuguese translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-ibase, qt6-qpa-plugins, firebird3.0-server-core, fonts-dejavu, fonts-liberation2, qt6-translations-l10n")
include(CPack)
