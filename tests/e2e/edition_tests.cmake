# Included once per edition by CMakeLists.txt, after zk_test_edition(EDITION):
# the end-to-end tests every edition gets. The first edition's keep their
# plain names; the others' end in _<edition>.
zk_add_test(e2e_silent_install${ZK_TEST_SUFFIX} INSTALLER MACHINE SOURCES silent_install_test.cpp installed_system.cpp LIBS zk_manifest)

# The uninstaller deletes things: it runs in a sealed prefix made afresh from a
# sealed template for each run (tests/support/run_in_fresh_prefix.sh).
zk_test_executable(e2e_uninstall${ZK_TEST_SUFFIX} uninstall_test.cpp installed_system.cpp machine_snapshot.cpp round_trip.cpp)
target_link_libraries(e2e_uninstall${ZK_TEST_SUFFIX} PRIVATE zk_system shell32 ole32 uuid)
add_dependencies(e2e_uninstall${ZK_TEST_SUFFIX} ${ZK_TEST_INSTALLER} ${ZK_TEST_UNINSTALLER} stubborn_client)
# Its rows in three shards (GoogleTest's own sharding), each in a prefix of
# its own, side by side: one after the other they took some 85 s.
foreach(shard RANGE 2)
    add_test(NAME e2e_uninstall${ZK_TEST_SUFFIX}_${shard}
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_in_fresh_prefix.sh
                ${ZK_SEALED_TEMPLATE} ${CMAKE_BINARY_DIR}/wine/uninstall${ZK_TEST_SUFFIX}-${shard}
                $<TARGET_FILE:${ZK_TEST_INSTALLER}> $<TARGET_FILE:e2e_uninstall${ZK_TEST_SUFFIX}> $<TARGET_FILE:${ZK_TEST_UNINSTALLER}>
                $<TARGET_FILE:stubborn_client>)
    set_tests_properties(e2e_uninstall${ZK_TEST_SUFFIX}_${shard} PROPERTIES
        ENVIRONMENT "ZK_UNINSTALLER=C:\\zksealed\\Uninstall.exe;ZK_PROGRAM_GROUP=${ZK_TEST_PROGRAM_GROUP};GTEST_TOTAL_SHARDS=3;GTEST_SHARD_INDEX=${shard}"
        FIXTURES_REQUIRED sealed_template
        COST 40
        TIMEOUT 1500)
endforeach()
# A held file and its folders, marked for the restart, are gone after it.
add_test(NAME e2e_uninstall_restart${ZK_TEST_SUFFIX}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_across_restart.sh
            ${ZK_SEALED_TEMPLATE} ${CMAKE_BINARY_DIR}/wine/uninstall-restart${ZK_TEST_SUFFIX}
            $<TARGET_FILE:${ZK_TEST_INSTALLER}> $<TARGET_FILE:e2e_uninstall${ZK_TEST_SUFFIX}> $<TARGET_FILE:${ZK_TEST_UNINSTALLER}>
            $<TARGET_FILE:stubborn_client>)
set_tests_properties(e2e_uninstall_restart${ZK_TEST_SUFFIX} PROPERTIES
    ENVIRONMENT "ZK_UNINSTALLER=C:\\zksealed\\Uninstall.exe;ZK_BEFORE_RESTART=Uninstall.HeldFileInAnotherLetterCase*;ZK_AFTER_RESTART_TESTS=UninstallAfterRestart.*"
    FIXTURES_REQUIRED sealed_template
    TIMEOUT 600)

# The round trip of a wizard install: the real wizard driven on the test
# display, in a sealed prefix made afresh (its windows on that display) as for
# the uninstaller's tests.
zk_test_executable(e2e_wizard_round_trip${ZK_TEST_SUFFIX} wizard_round_trip_test.cpp round_trip.cpp wizard_driver.cpp
    installed_system.cpp machine_snapshot.cpp)
add_dependencies(e2e_wizard_round_trip${ZK_TEST_SUFFIX} ${ZK_TEST_INSTALLER})
add_test(NAME e2e_wizard_round_trip${ZK_TEST_SUFFIX}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_in_fresh_prefix.sh --display
            ${CMAKE_BINARY_DIR}/wine/sealed-display-template ${CMAKE_BINARY_DIR}/wine/wizard-round-trip${ZK_TEST_SUFFIX}
            $<TARGET_FILE:${ZK_TEST_INSTALLER}> $<TARGET_FILE:e2e_wizard_round_trip${ZK_TEST_SUFFIX}>)
set_tests_properties(e2e_wizard_round_trip${ZK_TEST_SUFFIX} PROPERTIES
    TIMEOUT 900)


# The wizard driven on the test display, built against the edition's own data
# and art (the pixels it compares are the edition's). It installs, so it runs
# as the round trip does, in a sealed prefix made afresh whose windows go to a
# display of the run's own, with X: an empty drive of 20 MiB of its own (less
# than any route asks for); the stand-in client goes beside the test program,
# and the screenshots are copied out to build/*/artifacts. The first edition
# runs every row, in five shards side by side (one after the other they took
# some 100 s, four rows of them 16 to 21 s each; GoogleTest deals the rows out
# in turn, and in fewer shards two or three of those four meet); the others
# the tour the demo shows (wizard_tour.txt), which scripts/demo.sh NAME runs
# from this same program, in two.
zk_test_executable(e2e_wizard${ZK_TEST_SUFFIX} wizard_gui_test.cpp wizard_driver.cpp page_pixels.cpp installed_system.cpp)
target_link_libraries(e2e_wizard${ZK_TEST_SUFFIX} PRIVATE zk_skin zk_skin_art_${ZK_TEST_EDITION} zk_pages)
add_dependencies(e2e_wizard${ZK_TEST_SUFFIX} ${ZK_TEST_INSTALLER} ${ZK_TEST_CLIENT})
set(environment "ZK_ARTIFACTS=C:\\zksealed\\artifacts;ZK_COPY_ARTIFACTS_TO=${ZK_ARTIFACTS}")
if(ZK_TEST_SUFFIX)
    file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/wizard_tour.txt tour REGEX "^[^#]")
    list(APPEND environment "GTEST_FILTER=${tour}")
    set(shards 2)
else()
    set(shards 5)
endif()
math(EXPR last "${shards} - 1")
foreach(shard RANGE ${last})
    set(name e2e_wizard${ZK_TEST_SUFFIX}_${shard})
    add_test(NAME ${name}
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_in_fresh_prefix.sh --display --small-drive=x:20
                ${CMAKE_BINARY_DIR}/wine/sealed-display-template ${CMAKE_BINARY_DIR}/wine/wizard${ZK_TEST_SUFFIX}-${shard}
                $<TARGET_FILE:${ZK_TEST_INSTALLER}> $<TARGET_FILE:e2e_wizard${ZK_TEST_SUFFIX}> $<TARGET_FILE:${ZK_TEST_CLIENT}>)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}"
        COST 60
        TIMEOUT 900)
endforeach()

# Copies of the edition's installer with a resource added where none belongs
# (at each payload row without content, at an id no row names), in a sealed
# prefix made afresh.
zk_test_executable(e2e_edited_installer${ZK_TEST_SUFFIX} edited_installer_test.cpp resource_damage.cpp
    installed_system.cpp machine_snapshot.cpp round_trip.cpp)
target_link_libraries(e2e_edited_installer${ZK_TEST_SUFFIX} PRIVATE zk_manifest)
add_dependencies(e2e_edited_installer${ZK_TEST_SUFFIX} ${ZK_TEST_INSTALLER})
add_test(NAME e2e_edited_installer${ZK_TEST_SUFFIX}
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/support/run_in_fresh_prefix.sh
            ${ZK_SEALED_TEMPLATE} ${CMAKE_BINARY_DIR}/wine/edited-installer${ZK_TEST_SUFFIX}
            $<TARGET_FILE:${ZK_TEST_INSTALLER}> $<TARGET_FILE:e2e_edited_installer${ZK_TEST_SUFFIX}>)
set_tests_properties(e2e_edited_installer${ZK_TEST_SUFFIX} PROPERTIES FIXTURES_REQUIRED sealed_template TIMEOUT 900)
