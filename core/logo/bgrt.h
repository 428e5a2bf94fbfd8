#pragma once

#include "core/logo/graphics_screen.h"
#include "platform/uefi/acpi.h"

// The ACPI table that tells the operating system which picture is on the screen, and where.
struct [[gnu::packed]] BGRT_TABLE {
    EFI_ACPI_DESCRIPTION_HEADER Header;
    uint16_t Version;
    uint8_t Status;
    uint8_t ImageType;
    uint64_t ImageAddress;
    uint32_t ImageOffsetX;
    uint32_t ImageOffsetY;
};
static_assert(sizeof(BGRT_TABLE) == 56);

// The engine's copy of the installed table, or null, and its key.
extern BGRT_TABLE* gBgrtTable;
extern size_t gBgrtKey;

// Publishes that part of the screen as the boot logo, in place of an earlier one.
void InstallBgrt(const ScreenRect& logoArea);

// Marks the logo as no longer displayed.
void InvalidateBgrt();

void RemoveBgrt();
