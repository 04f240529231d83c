# The Debian package (CPack's DEB generator), of the tree the install rules
# lay out under /usr: its name, its description and the packages it needs,
# found by dpkg-shlibdeps from the libraries the tool links (libzip,
# libdeflate and the C and C++ runtimes). Built by scripts/package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME testsets)
set(CPACK_PACKAGE_VERSION ${TESTSETS_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The test sets developers <developers@testsets.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "test data for four graph and sequence problems, packaged for judges")
set(CPACK_PACKAGE_DESCRIPTION "testsets writes the test sets of four programming-contest problems about small
graphs and integer sequences (wheel, kestrin, tree and tea), byte for byte as
their generators do, in the layouts contest judges import (Kattis, DOMjudge,
Polygon, CMS, HackerRank) with each problem's statement, validator and
solutions. It verifies archived sets, answers, validates and summarises test
files, and judges a solution on the tests or stresses it on fresh instances.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# run and stress compile a .cpp solution with g++ and run a .py one with
# python3.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "g++")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3, bash-completion")
set(CPACK_STRIP_FILES ON)
include(CPack)

# A package made here is its own upstream: its changelog is Debian's.
find_program(TEST_SETS_GZIP gzip REQUIRED)
set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${TEST_SETS_GZIP} -9n -c ${CMAKE_CURRENT_SOURCE_DIR}/changelog > ${changelog}
  DEPENDS changelog COMMENT "Compressing the package's changelog")
add_custom_target(debian_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${doc_destination})
# What lintian finds and is so by design, each with its reason.
install(FILES lintian_overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME testsets)
