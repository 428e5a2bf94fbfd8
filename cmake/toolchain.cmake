# The compiler, and the flags that every object of a firmware image needs. Include before project().
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)

# Timer interrupts run on the same stack, hence no red zone; and the firmware has neither thread-local storage nor
# anything that would run destructors at exit.
set(FREESTANDING_C_FLAGS
    -fpie -mno-red-zone -fno-stack-protector -U_FORTIFY_SOURCE -ffunction-sections -fdata-sections -fvisibility=hidden)
set(FREESTANDING_CXX_FLAGS -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-c++-static-destructors)
