# Authenticode signing, when the maker gives a certificate: ZK_SIGN_PFX names
# a PKCS#12 file whose password the build reads from the environment variable
# ZK_SIGN_PASSWORD (never from the cache or a command line). Programs are
# signed right after they are linked, so the ones the installer carries are
# signed before they are embedded, and the installer last.
set(ZK_SIGN_PFX "" CACHE FILEPATH "PKCS#12 certificate to sign the programs with (password in ZK_SIGN_PASSWORD)")
set(ZK_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server for the signatures")

if(ZK_SIGN_PFX)
    if(NOT EXISTS "${ZK_SIGN_PFX}" OR IS_DIRECTORY "${ZK_SIGN_PFX}")
        message(FATAL_ERROR "ZK_SIGN_PFX: no certificate file \"${ZK_SIGN_PFX}\"")
    endif()
    find_program(ZK_OSSLSIGNCODE osslsigncode REQUIRED)
    # scripts/build.sh configures two trees and says it once itself.
    if(NOT ZK_SIGN_TIMESTAMP_URL AND NOT DEFINED ENV{ZK_SIGN_TIMESTAMP_NOTED})
        message(STATUS "Signing without a time stamp (no ZK_SIGN_TIMESTAMP_URL): "
                       "the signatures stop verifying when the certificate expires")
    endif()
endif()

# zk_sign(TARGET): signs the target's file after each link, when a certificate is given.
function(zk_sign target)
    if(ZK_SIGN_PFX)
        add_custom_command(TARGET ${target} POST_BUILD
            COMMAND sh ${CMAKE_SOURCE_DIR}/tools/sign.sh "${ZK_SIGN_PFX}" $<TARGET_FILE:${target}> ${ZK_SIGN_TIMESTAMP_URL}
            COMMENT "Signing ${target}"
            VERBATIM)
    endif()
endfunction()
