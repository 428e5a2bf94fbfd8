#include "core/boot/bbs_priorities.h"

#include "core/boot/boot_orders.h"
#include "core/boot/legacy_groups.h"
#include "platform/variables.h"

namespace {

// Hands out the priorities from 0 up.
class PriorityAssigner {
public:
    // Takes back every priority of an earlier attempt.
    EFI_STATUS Start() {
        const EFI_STATUS status = ReadBbsInfo(m_bbs);
        for (BBS_TABLE& device : m_bbs.table) {
            if (device.BootPriority < BBS_DO_NOT_BOOT_FROM) {
                device.BootPriority = BBS_UNPRIORITIZED_ENTRY;
            }
        }
        if (!EFI_ERROR(status)) {
            ReadVariable(LEGACY_DEV_ORDER_NAME, LEGACY_DEV_ORDER_GUID, m_order);
        }
        return status;
    }

    bool PutFirst(uint16_t bbsIndex) {
        BBS_TABLE* device = m_bbs.Entry(bbsIndex);
        if (device != nullptr) {
            device->BootPriority = m_next++;
        }
        return device != nullptr;
    }

    template <typename Predicate>
    void AssignGroupPriorities(const BOOT_OPTION_ENTRY* option, Predicate mayReplace) {
        if (option == nullptr || option->legacyDevices.empty()) {
            return;
        }
        const std::optional<LegacyGroup> group = LegacyGroup::At(m_order, option->groupOffset);
        if (!group) {
            return;
        }
        for (const LEGACY_DEVICE_ENTRY& listed : option->legacyDevices) {
            BBS_TABLE* device = m_bbs.Entry(listed.bbsIndex);
            if (device != nullptr && !group->Find(listed.bbsIndex)) {
                device->BootPriority = BBS_DO_NOT_BOOT_FROM;
            }
        }
        for (size_t position = 0; position < group->DeviceCount(); ++position) {
            const uint16_t entry = group->Device(position);
            BBS_TABLE* device = IsLegacyEntryEnabled(entry) ? m_bbs.Entry(entry) : nullptr;
            if (device != nullptr && mayReplace(device->BootPriority)) {
                device->BootPriority = m_next++;
            }
        }
    }

private:
    BbsInfo m_bbs;
    PoolBytes m_order;
    uint16_t m_next = 0;
};

} // namespace

EFI_STATUS SetBbsPriorities(const BOOT_OPTION_ENTRY& option, std::span<const uint16_t> order) {
    PriorityAssigner assigner;
    const EFI_STATUS status = assigner.Start();
    if (EFI_ERROR(status)) {
        return status;
    }
    for (const uint16_t number : order.empty() ? std::span(&option.number, 1) : order) {
        assigner.AssignGroupPriorities(FindBootOption(number), [](uint16_t priority) {
            return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM;
        });
    }
    return EFI_SUCCESS;
}

EFI_STATUS MoveBbsDeviceFirst(const BOOT_OPTION_ENTRY& option, size_t deviceIndex) {
    PriorityAssigner assigner;
    const EFI_STATUS status = assigner.Start();
    if (EFI_ERROR(status)) {
        return status;
    }
    if (deviceIndex >= option.legacyDevices.size() || !assigner.PutFirst(option.legacyDevices[deviceIndex].bbsIndex)) {
        return EFI_INVALID_PARAMETER;
    }
    for (const uint16_t number : ReadStoredOrder(OptionKind::Boot)) {
        assigner.AssignGroupPriorities(FindBootOption(number),
                                       [](uint16_t priority) { return priority == BBS_UNPRIORITIZED_ENTRY; });
    }
    return EFI_SUCCESS;
}
