# What a board's build may choose. Each setting is a cache variable (cmake --preset firmware -D NAME=VALUE) and a
# constant of the same name in the generated header platform/build_settings.h.

# build_setting(NAME KIND DEFAULT DESCRIPTION), where KIND is "text" or a C++ integer type.
macro(build_setting name kind default description)
    set(${name} "${default}" CACHE STRING "${description}")
    string(APPEND settings_header "\n// ${description}\n")
    if("${kind}" STREQUAL text)
        string(APPEND settings_header "inline constexpr std::string_view ${name} = \"${${name}}\";\n")
    else()
        string(APPEND settings_header "inline constexpr ${kind} ${name} = ${${name}};\n")
    endif()
endmacro()

set(settings_header "#pragma once\n\n#include <cstdint>\n#include <string_view>\n")

build_setting(BOARD_MODEL text "VORN K770-MAXI" "The board's model name, as the tools show it.")
build_setting(FIRMWARE_VERSION text "3803" "The firmware's version: two digits major, two digits minor.")
build_setting(FIRMWARE_DATE text "01/22/2018" "The firmware's date, as month/day/year.")

build_setting(PASSWORD_MULTIPLIER uint16_t 0x6B4D
    "Scrambles the stored passwords. Those that a build with another value stored can no longer be entered.")
build_setting(TEST_PLATFORM_KEY_DIGEST text 08784C451D7D6E7F7EC340CA8E672FB1739A8AA82F1851FF444D70A3D22A0E81
    "SHA-256 of the platform key that is used in development; setup marks a database that holds it.")
build_setting(TEST_EXCHANGE_KEY_DIGEST text 868F3932B612EC99BBA178B6F1A8E0D572022099777B55EEC226FCCC01867BEE
    "The same for the key exchange key.")

build_setting(PRIVATE_UPDATE_SERVER text update-private.vorn.example
    "The server of the Internet update, unless the variable FTMActiveFlag says otherwise.")
build_setting(PUBLIC_UPDATE_SERVER text update.vorn.example "The server when FTMActiveFlag exists and is not 1.")
build_setting(UPDATE_INDEX_SERVER text index.vorn.example "The name that the DNS client's GetIdxIPbyName looks up.")
build_setting(PUBLIC_RESOLVER text 192.0.2.53
    "The name server that is used with DHCP, and whenever the configured one is silent.")
build_setting(DHCP_TIME_LIMIT_SECONDS uint32_t 15 "How long the Internet update waits for an address.")
build_setting(HTTP_IDLE_LIMIT_SECONDS uint32_t 20 "How long it waits for a server that has fallen silent.")

file(CONFIGURE OUTPUT ${GENERATED}/platform/build_settings.h CONTENT "${settings_header}" @ONLY)
