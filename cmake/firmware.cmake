# The UEFI images: ELF files linked freestanding, converted to PE and packed into the reference board's volume.

add_compile_options(-O2 -g1 ${FREESTANDING_C_FLAGS})
add_link_options(-nostdlib -static-pie -Wl,--no-dynamic-linker -Wl,-z,norelro -Wl,--build-id=none
                 -T${PROJECT_SOURCE_DIR}/platform/image/image.ld)
file(GLOB image_tools CONFIGURE_DEPENDS tools/image/*.py)
set(image_tool env PYTHONPATH=${PROJECT_SOURCE_DIR} ${PYTHON} -m tools.image.make_image)

add_library(runtime OBJECT platform/image/c_runtime.cpp platform/image/cpp_runtime.cpp platform/image/memory.cpp
            platform/image/processor.cpp platform/image/start.cpp)
# Or the compiler would turn the loops of memcpy and memset into calls of themselves.
target_compile_options(runtime PRIVATE -fno-builtin)
add_library(platform OBJECT ${PLATFORM_SOURCES})
add_library(driver OBJECT ${DRIVER_SOURCES})
add_library(board OBJECT ${BOARD_SOURCES})
add_library(direct_hardware OBJECT platform/image/hardware.cpp)
add_library(served_hardware OBJECT board/image/served_hardware.cpp)
add_library(driver_main OBJECT core/startup/setup_driver_main.cpp)
add_dependencies(driver generated_headers)
add_dependencies(board generated_headers)

# uefi_image(NAME application|driver [SOURCES ...] [OBJECTS ...] [HII FILE]): makes NAME.elf and NAME.efi.
function(uefi_image name kind)
    cmake_parse_arguments(image "" HII "SOURCES;OBJECTS" ${ARGN})
    string(REPLACE / _ target ${name})
    add_executable(${target} ${image_SOURCES})
    add_dependencies(${target} generated_headers)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name}.elf
                          LINK_DEPENDS ${PROJECT_SOURCE_DIR}/platform/image/image.ld)
    target_link_libraries(${target} runtime platform ${image_OBJECTS} ${THIRD_PARTY_ARCHIVES} ${LIBRARIES}/libmusl.a)
    add_custom_command(OUTPUT ${name}.efi
        COMMAND ${image_tool} pe --kind ${kind} "$<$<BOOL:${image_HII}>:--hii=${image_HII}>" ${name}.elf ${name}.efi
        DEPENDS ${target} ${image_tools} ${image_HII} COMMAND_EXPAND_LISTS VERBATIM)
endfunction()

# setup_driver(NAME HARDWARE): the driver over one implementation of the hardware seam, and its firmware file.
function(setup_driver name hardware)
    uefi_image(${name} driver OBJECTS driver driver_main ${hardware} HII ${GENERATED}/driver_strings.hii)
    add_custom_command(OUTPUT ${name}.ffs
        COMMAND ${image_tool} file --kind driver --guid ${SETUP_DRIVER_FILE_GUID} --name SetupDriver
                --setup-data ${GENERATED}/setup_data.bin ${name}.efi ${name}.ffs
        DEPENDS ${name}.efi ${GENERATED}/setup_data.bin VERBATIM)
endfunction()

# board_image(NAME application|driver GUID ...): an image of the reference board, and its firmware file.
function(board_image name kind guid)
    uefi_image(board/${name} ${kind} ${ARGN})
    add_custom_command(OUTPUT board/${name}.ffs
        COMMAND ${image_tool} file --kind ${kind} --guid ${guid} --name ${name} board/${name}.efi board/${name}.ffs
        DEPENDS board/${name}.efi VERBATIM)
    set(volume_files ${volume_files} board/${name}.ffs PARENT_SCOPE)
endfunction()

set(SETUP_DRIVER_FILE_GUID 7D1E4B60-2C95-4A8F-B3D7-58E0A6C91F24)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/board ${PROJECT_BINARY_DIR}/tests)
setup_driver(SetupDriver direct_hardware)
setup_driver(board/SetupDriver served_hardware)

# The dispatcher starts drivers in the order of the volume, and the setup driver needs the board's variables.
board_image(BoardDriver driver 3A9C57E2-8B14-4D06-9F3B-C6712D80E45A
            SOURCES board/image/board_driver_main.cpp board/image/serial_log.cpp OBJECTS board served_hardware)
list(APPEND volume_files board/SetupDriver.ffs)
# The file name is SHELL_FILE_GUID.
board_image(Shell application C57AD6B7-0515-40A8-9D21-551652854E37 SOURCES board/image/shell_main.cpp)

add_custom_command(OUTPUT board/volume.fv
    COMMAND ${image_tool} volume --raw-files ${FIRMWARE_FILES} --output board/volume.fv ${volume_files}
    DEPENDS ${volume_files} ${firmware_file_outputs} VERBATIM)

uefi_image(board/Launcher application SOURCES board/image/launcher_main.cpp)
add_custom_command(OUTPUT launcher.efi
    COMMAND ${image_tool} pe --kind application --volume board/volume.fv board/Launcher.elf launcher.efi
    DEPENDS board_Launcher board/volume.fv VERBATIM)

# An update for the reference board, to try the flash updater with.
uefi_image(board/FlashDriver driver SOURCES board/image/flash_driver_main.cpp OBJECTS board served_hardware)
add_custom_command(OUTPUT sample_update.cap
    COMMAND ${image_tool} update --model ${BOARD_MODEL} --version 3901 --date 06/14/2018 board/FlashDriver.efi
            sample_update.cap
    DEPENDS board/FlashDriver.efi VERBATIM)

add_custom_target(image ALL DEPENDS SetupDriver.ffs launcher.efi sample_update.cap)

# What the guest tests put on their disks (NAME_app.cpp) or into the volume (NAME_driver.cpp). They may call any of the
# driver's and the board's code; the linker keeps what they use.
add_library(driver_archive STATIC $<TARGET_OBJECTS:driver> $<TARGET_OBJECTS:board>)
file(GLOB guest_programs CONFIGURE_DEPENDS tests/guest/programs/*_app.cpp tests/guest/programs/*_driver.cpp)
foreach(source IN LISTS guest_programs)
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE ".*_app$" application kind ${name})
    string(REGEX REPLACE ".*_driver$" driver kind ${kind})
    uefi_image(tests/${name} ${kind} SOURCES ${source} OBJECTS served_hardware driver_archive)
    list(APPEND guest_images tests/${name}.efi)
endforeach()
add_custom_target(guest_programs ALL DEPENDS ${guest_images})
