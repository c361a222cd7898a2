# Included from the top-level list, so the generated script and its rule live
# in the directory of the installer target.
# The resource script is generated from the edition data: skin images, icon,
# the report tool and the 146 payload files (filler files made deterministically
# into the build tree; programs of the payload built by standins/).
set(payload_dir ${CMAKE_BINARY_DIR}/payload)
set(rc ${CMAKE_BINARY_DIR}/generated/installer.rc)

set(program_args)
foreach(name IN LISTS ZK_PAYLOAD_PROGRAMS)
    list(APPEND program_args --program ${name}=$<TARGET_FILE:${name}>)
endforeach()

file(GLOB art_files CONFIGURE_DEPENDS ${ZK_EDITION_DIR}/art/*)
file(GLOB edition_files CONFIGURE_DEPENDS ${ZK_EDITION_DIR}/files/*)
add_custom_command(
    OUTPUT ${rc}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_resources.py
            --edition ${ZK_EDITION_DIR} --payload-dir ${payload_dir} --out ${rc}
            --program report=$<TARGET_FILE:report_tool> ${program_args}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_resources.py ${CMAKE_SOURCE_DIR}/tools/edition.py
            ${ZK_EDITION_DIR}/payload.tsv ${art_files} ${edition_files} report_tool ${ZK_PAYLOAD_PROGRAMS}
            ${CMAKE_CURRENT_LIST_DIR}/installer_base.rc ${CMAKE_CURRENT_LIST_DIR}/dialog_templates.rc
            ${CMAKE_CURRENT_LIST_DIR}/installer.exe.manifest
    COMMENT "Generating the resource script and payload files"
    VERBATIM)

# The script is written anew whenever a program it carries changes, so the
# resource compiler runs again then too.
set_source_files_properties(${rc} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR})
set(ZK_INSTALLER_RC ${rc})

# The digests of the resources the script carries, from the same files: the
# installer checks itself against them before any work (engine/resource_check.h).
set(digests ${CMAKE_BINARY_DIR}/generated/resource_digests.cpp)
add_custom_command(
    OUTPUT ${digests}
    COMMAND ${ZK_DIGEST_PYTHON} ${CMAKE_SOURCE_DIR}/tools/gen_digests.py --rc ${rc} --out ${digests}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_digests.py ${rc}
    COMMENT "Taking the digests of the carried resources"
    VERBATIM)
set(ZK_RESOURCE_DIGESTS ${digests})

# The dialog templates and the artwork alone, for the uninstaller and for test
# programs that show the skin: linking this object library gives a program the
# installer's skin images, icon and empty templates as its own resources.
set(art_rc ${CMAKE_BINARY_DIR}/generated/skin_art.rc)
add_custom_command(
    OUTPUT ${art_rc}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_resources.py
            --edition ${ZK_EDITION_DIR} --art-only --out ${art_rc}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_resources.py ${CMAKE_SOURCE_DIR}/tools/edition.py ${art_files}
            ${CMAKE_CURRENT_LIST_DIR}/dialog_templates.rc
    COMMENT "Generating the skin resource script"
    VERBATIM)
set_source_files_properties(${art_rc} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_LIST_DIR})
add_library(zk_skin_art OBJECT ${art_rc})
