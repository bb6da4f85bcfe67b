# The Qt and standard headers most sources include, compiled once into a
# precompiled header that every area (and benchmark) takes from wk_platform's:
# parsing them again for each source was most of the build's time.
set(WK_PRECOMPILED_HEADERS
  <QApplication> <QComboBox> <QCoreApplication> <QDate> <QDateTime> <QDialog> <QDir> <QFile>
  <QFileInfo> <QFrame> <QHash> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QList>
  <QMdiSubWindow> <QPointer> <QPushButton> <QRegularExpression> <QSqlDatabase> <QSqlQuery>
  <QSqlRecord> <QString> <QStringList> <QTimer> <QTreeWidget> <QVariant> <QWidget>
  <algorithm> <array> <cmath> <functional> <memory> <optional> <stdexcept> <vector>)

# wk_use_precompiled_headers(<target> [FROM <target>])
# The target compiles with the precompiled header of wk_platform (or of the
# target given), which has the same compile flags.
function(wk_use_precompiled_headers target)
  cmake_parse_arguments(A "" "FROM" "" ${ARGN})
  if(NOT A_FROM)
    set(A_FROM wk_platform)
  endif()
  if(NOT target STREQUAL A_FROM)
    target_precompile_headers(${target} REUSE_FROM ${A_FROM})
  endif()
  wk_skip_precompiled_headers_for_moc(${target})
endfunction()

# The target's moc output (mostly empty in a test) compiles without the
# precompiled header: loading the header would cost more than the file.
function(wk_skip_precompiled_headers_for_moc target)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp"
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# wk_add_area(<name> SOURCES ... DEPS ...)
# Declares the library target wk_<name> of one area of src/. An area without
# sources yet is an interface target, so the layering is in place from the start.
function(wk_add_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(A_SOURCES)
    add_library(wk_${name} STATIC ${A_SOURCES})
    target_include_directories(wk_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(wk_${name} PUBLIC ${A_DEPS})
    if(name STREQUAL "platform")
      target_precompile_headers(wk_platform PRIVATE ${WK_PRECOMPILED_HEADERS})
      wk_skip_precompiled_headers_for_moc(wk_platform)
    else()
      wk_use_precompiled_headers(wk_${name})
    endif()
  else()
    add_library(wk_${name} INTERFACE)
    target_include_directories(wk_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(wk_${name} INTERFACE ${A_DEPS})
  endif()
endfunction()

# wk_add_test(<name> SOURCES ... DEPS ... [LISTS_COMPANIES | SHARES_PROGRAM_DATABASE])
# One test executable per area; every test runs under the offscreen platform with
# the settings store redirected to a temporary folder (see tests/support).
# LISTS_COMPANIES: some of the executable's tests open every company of the
# PostgreSQL cluster (the company selection, the upgrade of every company) or
# share its SUPERVISOR login. Their PostgreSQL rows run on a cluster of their
# own (WK_TEST_PG_CLUSTER=listing, see test.sh), one at a time: no other test
# drops a company under their listing, and none holds a company open that one
# of them drops.
# SHARES_PROGRAM_DATABASE: every PostgreSQL row of the executable holds the
# cluster's one program database (tests/support/ProgramDatabaseLock.h): ctest
# runs them one at a time, so that none of them fills a slot waiting for it.
function(wk_add_test name)
  cmake_parse_arguments(A "LISTS_COMPANIES;SHARES_PROGRAM_DATABASE" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE wk_testsupport ${A_DEPS})
  wk_use_precompiled_headers(${name} FROM wk_testsupport)
  if(A_LISTS_COMPANIES OR A_SHARES_PROGRAM_DATABASE)
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "-*/postgres"
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    # One value per property: the module flattens a list of values.
    if(A_LISTS_COMPANIES)
      set(postgres_rows ENVIRONMENT "WK_TEST_PG_CLUSTER=listing"
                        ENVIRONMENT_MODIFICATION "QT_QPA_PLATFORM=set:offscreen"
                        RESOURCE_LOCK wk_pg_listing_cluster)
    else()
      set(postgres_rows ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                        RESOURCE_LOCK wk_pg_program_database)
    endif()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "*/postgres"
      PROPERTIES ${postgres_rows})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
