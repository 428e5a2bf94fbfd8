// The test firmware: UEFI boot and runtime services inside a Linux process. Every test starts with the services, the
// HII protocols, status codes, ACPI tables and a firmware volume with the board's files; consoles and disks are added
// by the test. It is a test double: the guest tests judge what real firmware does.
//
//   machine.h    run code that does not return at once, resets, several boots in one test
//   clock.h      time, which only passes when someone waits
//   memory.h     pool accounting and failing allocations
//   variables.h  the store, its write log and failing writes
//   console.h    keyboard, text screen and frame buffer
//   hii.h        publishing strings and forms
//   storage.h    file systems and firmware volumes
//   images.h     programs for LoadImage
//   hardware.h   ports, registers and CPUID
//   reports.h    debug text, status codes, ACPI tables and the hand-off list
#pragma once

#include <functional>
#include <string>

#include "platform/protocol.h"
#include "tests/host/paths.h"

namespace host {

// Does nothing the second time. The test runner calls it; a fuzz target calls it itself.
void StartFirmware();

// Gives the driver an image handle, its strings and a firmware file with `setupData` (the reference board's when none
// is given), as the dispatcher would, without starting it.
EFI_HANDLE LoadDriverImage();
EFI_HANDLE LoadDriverImage(ByteSpan setupData);

// Loads the image and runs the driver's entry.
EFI_STATUS StartDriver();
EFI_STATUS StartDriver(ByteSpan setupData);

size_t OpenEventCount();
size_t InstalledProtocolCount();
EFI_TPL CurrentTpl();

// Makes the `nth` event creation from now fail, counted from 0.
void FailEventCreation(size_t nth);

// Calls `observer` at once whenever the protocol is installed, even if it is taken away again right after.
void OnProtocolInstall(const EFI_GUID& guid, std::function<void()> observer);
void OnEventGroup(const EFI_GUID& group, std::function<void()> observer);
void OnConnectController(std::function<void(EFI_HANDLE)> observer);

// A new handle whose device path is made of these nodes; a node's bytes are `AsBytes(node)`.
EFI_HANDLE AddDevice(std::initializer_list<ByteSpan> nodes);
// A device below the PCI root: the function itself, and then `nodes`.
EFI_HANDLE AddPciDevice(uint8_t device, uint8_t function, std::initializer_list<ByteSpan> nodes = {});

std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

[[noreturn]] void ExitProcess(bool passed);

} // namespace host
