# Strings, forms and setup data, compiled from their text sources. Everything that includes a generated header depends
# on the target `generated_headers`.

file(GLOB hii_tools CONFIGURE_DEPENDS tools/hii/*.py)
file(GLOB string_sources CONFIGURE_DEPENDS resources/strings/*.strings)
file(GLOB string_translations CONFIGURE_DEPENDS resources/translations/*.po)

# list_of_files(NAME FILES...): a file that holds the list, rewritten only when the list changes. A step that depends
# on it runs again when a file of the list is taken away, which its other dependencies cannot tell.
function(list_of_files name)
    file(CONFIGURE OUTPUT ${GENERATED}/file_lists/${name} CONTENT "${ARGN}")
endfunction()
list_of_files(driver_translations ${string_translations})
list(TRANSFORM string_sources REPLACE ".*/(.+)\\.strings" "${GENERATED}/resources/strings/\\1.h"
     OUTPUT_VARIABLE string_headers)

add_custom_command(OUTPUT ${GENERATED}/driver_strings.hii BYPRODUCTS ${string_headers}
    COMMAND ${PYTHON} tools/hii/compile_strings.py --strings resources/strings --translations resources/translations
            --out ${GENERATED}
    DEPENDS ${hii_tools} ${string_sources} ${string_translations} ${GENERATED}/file_lists/driver_translations
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Compiling the driver's strings" VERBATIM)

# compile_forms(FOLDER/NAME.forms NAMESPACE [SETUP_DATA FILE] [TRANSLATIONS FOLDER]): gives the headers
# FOLDER/NAME_forms.h and FOLDER/NAME_forms_data.h.
function(compile_forms source namespace)
    cmake_parse_arguments(forms "" "SETUP_DATA;TRANSLATIONS" "" ${ARGN})
    string(REGEX REPLACE "(.+)\\.forms$" "${GENERATED}/\\1_forms" out ${source})
    if(forms_SETUP_DATA)
        list(APPEND options --setup-data ${forms_SETUP_DATA})
    endif()
    if(forms_TRANSLATIONS)
        list(APPEND options --translations ${forms_TRANSLATIONS})
        file(GLOB translations CONFIGURE_DEPENDS ${forms_TRANSLATIONS}/*.po)
        list_of_files(${namespace}_translations ${translations})
        list(APPEND translations ${GENERATED}/file_lists/${namespace}_translations)
    endif()
    add_custom_command(OUTPUT ${out}.h BYPRODUCTS ${out}_data.h ${forms_SETUP_DATA}
        COMMAND ${PYTHON} tools/hii/compile_forms.py ${source} --include . --namespace ${namespace} --out ${out}
                ${options}
        DEPENDS ${hii_tools} ${source} ${translations} DEPFILE ${out}.d
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} COMMENT "Compiling ${source}" VERBATIM)
    set(form_headers ${form_headers} ${out}.h PARENT_SCOPE)
endfunction()

compile_forms(board/forms/board.forms board
              SETUP_DATA ${GENERATED}/setup_data.bin TRANSLATIONS board/forms/translations)

# A test's fixture NAME.forms is compiled into the namespace NAME_forms.
file(GLOB_RECURSE test_forms CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} tests/*.forms)
foreach(source IN LISTS test_forms)
    cmake_path(GET source STEM name)
    compile_forms(${source} ${name}_forms)
endforeach()

add_custom_target(generated_headers DEPENDS ${GENERATED}/driver_strings.hii ${form_headers})
