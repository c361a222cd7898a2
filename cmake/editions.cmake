# The editions: every folder of editions/ that holds a manifest.json. Each is
# linked into build/<arch>/editions/<name>/ from the one build of the code;
# editions/first.txt names the edition the demo and the full test set run.
set(ZK_EDITIONS_DIR ${CMAKE_SOURCE_DIR}/editions)
file(GLOB edition_manifests CONFIGURE_DEPENDS ${ZK_EDITIONS_DIR}/*/manifest.json)
set(ZK_EDITIONS)
foreach(edition_manifest IN LISTS edition_manifests)
    get_filename_component(edition_folder ${edition_manifest} DIRECTORY)
    get_filename_component(edition ${edition_folder} NAME)
    # The name becomes a target name and a folder name.
    if(NOT edition MATCHES "^[A-Za-z0-9_-]+$")
        message(FATAL_ERROR "editions/${edition}: an edition's folder name is letters, digits, '_' and '-'")
    endif()
    list(APPEND ZK_EDITIONS ${edition})
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${edition_manifest})
endforeach()
list(SORT ZK_EDITIONS)
file(STRINGS ${ZK_EDITIONS_DIR}/first.txt ZK_FIRST_EDITION LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZK_EDITIONS_DIR}/first.txt)
if(NOT ZK_FIRST_EDITION IN_LIST ZK_EDITIONS)
    message(FATAL_ERROR "editions/first.txt names \"${ZK_FIRST_EDITION}\", which is no folder of editions/ "
                        "with a manifest.json (there are: ${ZK_EDITIONS})")
endif()

# zk_edition_paths(EDITION): sets, for one edition, edition_data (its folder
# of data), edition_generated (what is generated from it), edition_output
# (where its programs land) and edition_installer_name (the installer's file
# name without .exe, as its manifest.json says).
function(zk_edition_paths edition)
    set(edition_data ${ZK_EDITIONS_DIR}/${edition} PARENT_SCOPE)
    set(edition_generated ${CMAKE_BINARY_DIR}/generated/${edition} PARENT_SCOPE)
    set(edition_output ${CMAKE_BINARY_DIR}/editions/${edition} PARENT_SCOPE)
    file(READ ${ZK_EDITIONS_DIR}/${edition}/manifest.json values)
    # A comma or quote out of place is named as such, not as a missing name.
    string(JSON kind ERROR_VARIABLE broken TYPE "${values}")
    if(broken)
        message(FATAL_ERROR "editions/${edition}/manifest.json is no JSON: ${broken}")
    endif()
    string(JSON name ERROR_VARIABLE missing GET "${values}" InstallerName)
    if(missing OR NOT name MATCHES "^[A-Za-z0-9_.-]+$")
        message(FATAL_ERROR "editions/${edition}/manifest.json: InstallerName must name the installer's file "
                            "(letters, digits, '_', '.', '-'; without .exe)")
    endif()
    set(edition_installer_name ${name} PARENT_SCOPE)
endfunction()
