# What code that includes the libraries' headers must be compiled with. Needs SOURCES.

# Without SK_SAMPLES_FOR_X, red and blue are swapped against the graphics output's pixels.
set(SKIA_DEFINITIONS SK_SUPPORT_GPU=0 SK_RELEASE SK_BUILD_FOR_UNIX SK_SAMPLES_FOR_X)
set(SKIA_INCLUDES
    include/codec include/config include/core include/effects include/gpu include/images include/pathops include/ports
    include/private include/utils src/codec src/core)
list(TRANSFORM SKIA_INCLUDES PREPEND ${SOURCES}/skia/)

set(LIBRARY_INCLUDES ${SKIA_INCLUDES} ${SOURCES}/zlib ${SOURCES}/libpng ${SOURCES}/xz/src/liblzma/api)
