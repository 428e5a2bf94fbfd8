#pragma once

// The boot, driver and legacy orders that loading the defaults restores. The platform's boot manager records them.

#include "platform/pool.h"

inline constexpr char16_t DEFAULT_BOOT_ORDER_NAME[] = u"DefaultBootOrder";
inline constexpr EFI_GUID DEFAULT_BOOT_ORDER_GUID = "45CF35F6-0D6E-4D04-856A-0370A5B16F53"_guid;
inline constexpr char16_t DEFAULT_DRIVER_ORDER_NAME[] = u"DefaultDriverOrder";
inline constexpr EFI_GUID DEFAULT_DRIVER_ORDER_GUID = "DE788BED-B6E2-4290-BDC8-2ABB65D62178"_guid;
inline constexpr char16_t DEFAULT_LEGACY_DEV_ORDER_NAME[] = u"DefaultLegacyDevOrder";
inline constexpr EFI_GUID DEFAULT_LEGACY_DEV_ORDER_GUID = "3C4EAD08-45AE-4315-8D15-A60EAA8CAF69"_guid;

// Replaces the three orders in the default caches. An order without a recorded default has none.
void LoadDefaultOrders();

// The groups of a default legacy order in the sequence of the stored order, or the stored order itself when they do
// not add up to it. Empty when the two differ in size or the default is damaged.
PoolBytes RearrangeDefaultLegacyDevOrder(std::span<uint8_t> defaultOrder);

bool IsUsbDeviceHandle(EFI_HANDLE handle);
