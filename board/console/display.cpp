/*
 * Puts a graphics protocol of its own in front of the display device, so that mode 0 is 1024 by
 * 768. AttachDisplay finds the device and its native mode, fills gMode, replaces the interface on
 * the device and on the console handle, and adds an EDID. After that, calls go through gProtocol
 * to gDevice, with mode numbers translated by DeviceMode on the way in and back. gDevice,
 * gNativeMode and gMode must be set before the replacement, because the console restarts on the
 * new interface during it.
 */
#include "board/console/display.h"

#include <array>
#include <optional>

#include "platform/device_paths.h"
#include "platform/protocol.h"
#include "platform/uefi/graphics.h"

namespace board {
namespace {

using Graphics = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using ModeInformation = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

// FindNativeMode looks for this size, and the EDID timing is built from it. The clock and blanking
// in that timing are constants, so a new size needs new ones too.
constexpr uint32_t NATIVE_WIDTH = 1024;
constexpr uint32_t NATIVE_HEIGHT = 768;

constexpr auto MakeEdid() {
    constexpr size_t TIMING = 54;
    constexpr uint8_t DIGITAL_INPUT = 0x80;
    constexpr uint8_t PREFERRED_IS_NATIVE = 0x02;
    std::array<uint8_t, 128> edid{
        0x00,          0xFF, 0xFF, 0xFF, 0xFF,
        0xFF,          0xFF, 0x00, // signature
        0x5A,          0x4E, 0x01, 0x00, 0x00,
        0x00,          0x00, 0x00,                            // maker "VRN", product 1, no serial number
        0x00,          0x22, 0x01, 0x04,                      // made in 2024, version 1.4
        DIGITAL_INPUT, 30,   23,   120,  PREFERRED_IS_NATIVE, // 30 x 23 cm, gamma 2.2
    };
    // 65 MHz; then each of width and height with its blanking, and their upper bits.
    constexpr uint8_t NATIVE_TIMING[] = {0x64,
                                         0x19,
                                         NATIVE_WIDTH & 0xFF,
                                         0x40,
                                         NATIVE_WIDTH >> 8 << 4 | 0x01,
                                         NATIVE_HEIGHT & 0xFF,
                                         0x26,
                                         NATIVE_HEIGHT >> 8 << 4};
    std::copy(std::begin(NATIVE_TIMING), std::end(NATIVE_TIMING), edid.begin() + TIMING);
    uint8_t sum = 0;
    for (const uint8_t byte : edid)
        sum += byte;
    // The last byte is still zero while the sum is taken, and its negative makes all 128 add up to
    // 0 modulo 256: a sum of 0x1F gives 0xE1.
    edid.back() = -sum;
    return edid;
}

constexpr auto EDID = MakeEdid();
EFI_EDID_ACTIVE_PROTOCOL gEdid{EDID.size(), EDID.data()};

Graphics* gDevice = nullptr;
uint32_t gNativeMode = 0;
EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE gMode;

// The native mode and the device's mode 0 change places, so this also translates back.
uint32_t DeviceMode(uint32_t mode) {
    // With the native mode at 3, 0 becomes 3, 3 becomes 0 and 1 stays 1.
    if (mode == 0)
        return gNativeMode;
    return mode == gNativeMode ? 0 : mode;
}

EFI_STATUS EFIAPI QueryMode(Graphics*, uint32_t mode, size_t* size, ModeInformation** information) {
    // Measured against gMode and not the device, so the console sees one mode while AttachDisplay
    // holds the count at 1.
    if (mode >= gMode.MaxMode)
        return EFI_INVALID_PARAMETER;
    return gDevice->QueryMode(gDevice, DeviceMode(mode), size, information);
}

EFI_STATUS EFIAPI SetMode(Graphics*, uint32_t mode) {
    const uint32_t modeCount = gMode.MaxMode;
    if (mode >= modeCount)
        return EFI_UNSUPPORTED;
    const EFI_STATUS status = gDevice->SetMode(gDevice, DeviceMode(mode));
    // The copy overwrites the count and brings the device's own mode number, so the one is
    // restored and the other translated. It is made after a failure too, so gMode keeps showing
    // what the device reports.
    gMode = *gDevice->Mode;
    gMode.MaxMode = modeCount;
    gMode.Mode = DeviceMode(gMode.Mode);
    return status;
}

EFI_STATUS EFIAPI Blt(Graphics*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                      size_t sourceX, size_t sourceY, size_t destinationX, size_t destinationY, size_t width,
                      size_t height, size_t delta) {
    return gDevice->Blt(gDevice, buffer, operation, sourceX, sourceY, destinationX, destinationY, width, height, delta);
}

Graphics gProtocol{QueryMode, SetMode, Blt, &gMode};

std::optional<uint32_t> FindNativeMode(Graphics& device) {
    for (uint32_t mode = 0; mode < device.Mode->MaxMode; ++mode) {
        size_t size = 0;
        ModeInformation* information = nullptr;
        if (EFI_ERROR(device.QueryMode(&device, mode, &size, &information)))
            continue;
        // QueryMode allocates the information for its caller, so each round frees its own.
        const PoolPtr<ModeInformation> owner(information);
        if (information->HorizontalResolution == NATIVE_WIDTH && information->VerticalResolution == NATIVE_HEIGHT)
            return mode;
    }
    return std::nullopt;
}

EFI_STATUS TakeOverGraphics(EFI_HANDLE handle) {
    return gBS->ReinstallProtocolInterface(handle, &Graphics::GUID, HandleProtocol<Graphics>(handle), &gProtocol);
}

} // namespace

EFI_STATUS AttachDisplay() {
    const PoolArray<EFI_HANDLE> handles = LocateHandles<Graphics>();
    const auto found = std::find_if(handles.begin(), handles.end(), DevicePathFromHandle);
    if (found == handles.end())
        return EFI_NOT_FOUND;
    EFI_HANDLE device = *found;
    gDevice = HandleProtocol<Graphics>(device);
    const std::optional<uint32_t> nativeMode = FindNativeMode(*gDevice);
    if (!nativeMode)
        return EFI_UNSUPPORTED;
    gNativeMode = *nativeMode;

    // The text console restarts on the new interface and keeps the mode that it then picks, so it gets no choice.
    gMode.MaxMode = 1;
    // gMode has only its count so far; this fills in the rest before the protocol is published.
    SetMode(&gProtocol, 0);
    const EFI_STATUS status = TakeOverGraphics(device);
    gMode.MaxMode = gDevice->Mode->MaxMode;
    if (EFI_ERROR(status))
        return status;

    // The console's own copy of the protocol would not notice a mode that is set on the device.
    if (HandleProtocol<Graphics>(gST->ConsoleOutHandle) != nullptr)
        TakeOverGraphics(gST->ConsoleOutHandle);
    return InstallProtocol(&device, &gEdid);
}

} // namespace board
