# The reference board's fonts, pictures and logos. Each becomes a file named by its GUID in FIRMWARE_FILES; the volume
# packer and the test firmware both serve every file of that folder as a raw section.

set(FIRMWARE_FILES ${GENERATED}/firmware_files)
file(MAKE_DIRECTORY ${FIRMWARE_FILES})

add_custom_target(firmware_files DEPENDS ${firmware_file_outputs})
