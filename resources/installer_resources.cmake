# Included from the top-level list, so the generated scripts and their rules
# live in the directory of the programs that carry them. Each edition's
# scripts are generated from its data: skin images, icon, the report tool and
# the payload files (filler files made deterministically into the build tree,
# shared by the editions; programs of the payload built by standins/ and
# uninstall/).
set(ZK_PAYLOAD_DIR ${CMAKE_BINARY_DIR}/payload)

# zk_skin_art(EDITION): the object library zk_skin_art_<edition> of the dialog
# templates and the edition's artwork alone, for the uninstaller and for test
# programs that show the skin: linking it gives a program the installer's skin
# images, icon and empty templates as its own resources.
function(zk_skin_art edition)
    zk_edition_paths(${edition})
    set(art_rc ${edition_generated}/skin_art.rc)
    file(GLOB art_files CONFIGURE_DEPENDS ${edition_data}/art/*)
    add_custom_command(
        OUTPUT ${art_rc}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_resources.py
                --edition ${edition_data} --art-only --out ${art_rc}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_resources.py ${CMAKE_SOURCE_DIR}/tools/edition.py ${art_files}
                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/dialog_templates.rc
        COMMENT "Generating the skin resource script of ${edition}"
        VERBATIM)
    set_source_files_properties(${art_rc} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    add_library(zk_skin_art_${edition} OBJECT ${art_rc})
endfunction()

# zk_installer(EDITION): the installer of one edition (target
# installer_<edition>), linked from the shared libraries, the edition's record
# and its generated resources, into build/<arch>/editions/<edition>/ under
# the name the edition's data gives. The payload's programs are the shared
# ones (ZK_PAYLOAD_PROGRAMS) and the edition's own client and uninstaller.
function(zk_installer edition)
    zk_edition_paths(${edition})
    set(rc ${edition_generated}/installer.rc)
    set(programs ${ZK_PAYLOAD_PROGRAMS} client_${edition} Uninstall_${edition})
    set(program_args --program report=$<TARGET_FILE:report_tool>
                     --program client=$<TARGET_FILE:client_${edition}>
                     --program Uninstall=$<TARGET_FILE:Uninstall_${edition}>)
    foreach(name IN LISTS ZK_PAYLOAD_PROGRAMS)
        list(APPEND program_args --program ${name}=$<TARGET_FILE:${name}>)
    endforeach()
    file(GLOB art_files CONFIGURE_DEPENDS ${edition_data}/art/*)
    file(GLOB edition_files CONFIGURE_DEPENDS ${edition_data}/files/*)
    add_custom_command(
        OUTPUT ${rc}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_resources.py
                --edition ${edition_data} --payload-dir ${ZK_PAYLOAD_DIR} --out ${rc} ${program_args}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_resources.py ${CMAKE_SOURCE_DIR}/tools/edition.py
                ${edition_data}/payload.tsv ${art_files} ${edition_files} report_tool ${programs}
                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/installer_base.rc
                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/dialog_templates.rc
                ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/installer.exe.manifest
        COMMENT "Generating the resource script and payload files of ${edition}"
        VERBATIM)
    # The script is written anew whenever a program it carries changes, so the
    # resource compiler runs again then too.
    set_source_files_properties(${rc} PROPERTIES INCLUDE_DIRECTORIES ${CMAKE_CURRENT_FUNCTION_LIST_DIR})

    # The digests of the resources the script carries, from the same files, and
    # a row for each payload row without content: the installer checks itself
    # against them before any work (engine/resource_check.h).
    set(digests ${edition_generated}/resource_digests.cpp)
    add_custom_command(
        OUTPUT ${digests}
        COMMAND ${ZK_DIGEST_PYTHON} ${CMAKE_SOURCE_DIR}/tools/gen_digests.py --rc ${rc} --edition ${edition_data}
                --out ${digests}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_digests.py ${CMAKE_SOURCE_DIR}/tools/edition.py ${rc}
                ${edition_data}/payload.tsv
        COMMENT "Taking the digests of the resources of ${edition}"
        VERBATIM)

    # GUI subsystem, Unicode entry point, every payload file as a resource.
    # A 4096-byte file alignment lets the loader map the resource section instead
    # of reading it whole, so the 62 MB payload is never copied into private memory.
    set(target installer_${edition})
    add_executable(${target} WIN32 ${CMAKE_SOURCE_DIR}/entry/winmain.cpp ${rc} ${digests})
    target_link_libraries(${target} PRIVATE zk_entry zk_record_${edition} zk_flags)
    add_dependencies(${target} check_layers)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${edition_installer_name}
                                               RUNTIME_OUTPUT_DIRECTORY ${edition_output})
    target_link_options(${target} PRIVATE -municode -Wl,--file-alignment,4096 $<$<CONFIG:Release>:-s>)
    zk_version_info(${target} installer ${edition})
    zk_sign(${target})
    # Everything of one edition: sh scripts/build.sh --edition NAME builds this.
    add_custom_target(edition_${edition} DEPENDS ${target} Uninstall_${edition})
endfunction()
