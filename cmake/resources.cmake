# Strings, forms and setup data, compiled from their text sources. Everything that includes a generated header depends
# on the target `generated_headers`.

file(GLOB hii_tools CONFIGURE_DEPENDS tools/hii/*.py)
file(GLOB string_sources CONFIGURE_DEPENDS resources/strings/*.strings)
file(GLOB string_translations CONFIGURE_DEPENDS resources/translations/*.po)
list(TRANSFORM string_sources REPLACE ".*/(.+)\\.strings" "${GENERATED}/resources/strings/\\1.h"
     OUTPUT_VARIABLE string_headers)

add_custom_command(OUTPUT ${GENERATED}/driver_strings.hii BYPRODUCTS ${string_headers}
    COMMAND ${PYTHON} tools/hii/compile_strings.py --strings resources/strings --translations resources/translations
            --out ${GENERATED}
    DEPENDS ${hii_tools} ${string_sources} ${string_translations}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Compiling the driver's strings" VERBATIM)

add_custom_target(generated_headers DEPENDS ${GENERATED}/driver_strings.hii)
