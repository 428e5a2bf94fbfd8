# The reference board's fonts, pictures and logos. Each becomes a file named by its GUID in FIRMWARE_FILES; the volume
# packer and the test firmware both serve every file of that folder as a raw section.

set(FIRMWARE_FILES ${GENERATED}/firmware_files)
file(MAKE_DIRECTORY ${FIRMWARE_FILES})

set(FONT_SOURCE /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
set(font_tool ${PROJECT_SOURCE_DIR}/tools/art/cut_fonts.py)

function(cut_font name output)
    add_custom_command(OUTPUT ${output} COMMAND ${PYTHON} ${font_tool} cut ${FONT_SOURCE} ${name} ${output}
        DEPENDS ${font_tool} ${FONT_SOURCE} COMMENT "Cutting the ${name} font" VERBATIM)
endfunction()

# The driver carries this one in its image.
cut_font(builtin ${GENERATED}/resources/built_in_font.inc)
add_custom_target(built_in_font DEPENDS ${GENERATED}/resources/built_in_font.inc)
add_dependencies(generated_headers built_in_font)

# The GUIDs are those of platform/protocols/picture_ids.h.
set(western_font ${FIRMWARE_FILES}/10131007-9EDD-469F-A07A-6D875C1FF85F.ttf)
set(han_font ${FIRMWARE_FILES}/5C617E2E-B148-41C2-A6BA-886BC6A09420.ttf)
set(hangul_font ${FIRMWARE_FILES}/F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1.ttf)
foreach(name western han hangul)
    cut_font(${name} ${${name}_font})
    list(APPEND font_files ${${name}_font})
endforeach()

file(GLOB_RECURSE shown_texts CONFIGURE_DEPENDS resources/*.strings resources/*.po board/*.form* board/*.po)
add_custom_command(OUTPUT ${GENERATED}/glyphs_checked
    COMMAND ${PYTHON} ${font_tool} check --fonts ${font_files} --texts ${shown_texts}
    COMMAND touch ${GENERATED}/glyphs_checked
    DEPENDS ${font_files} ${shown_texts} COMMENT "Checking that every text has its glyphs" VERBATIM)

# The text console's glyphs for the characters of the translations; the GUID is board/console/console_glyphs.cpp's.
set(glyph_tool ${PROJECT_SOURCE_DIR}/tools/art/console_glyphs.py)
set(console_glyphs ${FIRMWARE_FILES}/8C2E4B71-5A9D-4F36-B0C8-E17D3A6F9254.hii)
file(GLOB translations CONFIGURE_DEPENDS resources/translations/*.po board/forms/translations/*.po)
add_custom_command(OUTPUT ${console_glyphs}
    COMMAND ${PYTHON} ${glyph_tool} ${FONT_SOURCE} ${console_glyphs} --texts ${translations}
    DEPENDS ${glyph_tool} ${FONT_SOURCE} ${translations} COMMENT "Rendering the text console's glyphs" VERBATIM)

# The pictures that a manifest names by a GUID are written beside the set, whose GUID board/images/ knows.
set(picture_set ${FIRMWARE_FILES}/6E2B9D41-57A3-4C8E-B1F6-0D94A7C3528B.pictures)
set(picture_ids ${PROJECT_SOURCE_DIR}/platform/protocols/picture_ids.h)
set(picture_tool ${PROJECT_SOURCE_DIR}/tools/art/render_pictures.py)
file(GLOB_RECURSE picture_manifests CONFIGURE_DEPENDS board/*.pictures)
file(GLOB_RECURSE drawings CONFIGURE_DEPENDS board/*.svg)
add_custom_command(OUTPUT ${picture_set}
    COMMAND ${PYTHON} ${picture_tool} ${picture_manifests} --ids ${picture_ids} --icons ${SOURCES}/lucide/icons
            --set-file ${picture_set} --files ${FIRMWARE_FILES} --preview ${PROJECT_BINARY_DIR}/pictures
    DEPENDS ${picture_tool} ${picture_ids} ${picture_manifests} ${drawings} COMMENT "Rendering the pictures" VERBATIM)

set(firmware_file_outputs ${font_files} ${GENERATED}/glyphs_checked ${console_glyphs} ${picture_set})
add_custom_target(firmware_files DEPENDS ${firmware_file_outputs})
