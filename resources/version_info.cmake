# zk_version_info(TARGET KIND EDITION): gives a program version information
# generated from the edition's data and the product's names
# (tools/gen_version_info.py); KIND is installer or uninstaller. The generated
# script and its bytes stay in the build tree.
function(zk_version_info target kind edition)
    zk_edition_paths(${edition})
    set(rc ${edition_generated}/${target}_version.rc)
    add_custom_command(
        OUTPUT ${rc}
        COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_version_info.py
                --edition ${edition_data} --product ${ZK_PRODUCT_DATA} --kind ${kind}
                --original-name $<TARGET_FILE_NAME:${target}> --out ${rc}
        DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_version_info.py ${CMAKE_SOURCE_DIR}/tools/edition.py
                ${CMAKE_SOURCE_DIR}/tools/product.py ${edition_data}/manifest.json ${ZK_PRODUCT_DATA}
        COMMENT "Generating the version information of ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${rc})
endfunction()
