#include "core/variables/user_defaults.h"

#include "core/hooks/hooks.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

// The snapshot is a 32-bit count, then for each variable this head followed by its value.
struct [[gnu::packed]] SNAPSHOT_RECORD {
    uint32_t VariableIndex;
    uint16_t Size;
    EFI_GUID Guid;
    char16_t Name[VARIABLE_NAME_CAPACITY];
};
static_assert(sizeof(SNAPSHOT_RECORD) == 102);

uint32_t CachedVariableCount() {
    return static_cast<uint32_t>(std::min(gCurrentValueCache.size(), gVariableTable.size()));
}

// What depends on the devices that are present stays out.
bool BelongsInSnapshot(uint32_t index) {
    constexpr uint32_t LEFT_OUT[] = {VARIABLE_USER_DEFAULTS,    VARIABLE_OWNER_ENTRY,       VARIABLE_BOOT_ORDER,
                                     VARIABLE_LEGACY_DEV_ORDER, VARIABLE_BOOT_OPTION_COUNT, VARIABLE_BOOT_MENU_COUNT};
    return std::find(std::begin(LEFT_OUT), std::end(LEFT_OUT), index) == std::end(LEFT_OUT) &&
           gCurrentValueCache[index].size() <= UINT16_MAX;
}

SNAPSHOT_RECORD DescribeVariable(uint32_t index) {
    const SETUP_VARIABLE_RECORD& variable = *gVariableTable[index];
    SNAPSHOT_RECORD record{index, static_cast<uint16_t>(gCurrentValueCache[index].size()), variable.Guid, {}};
    const std::u16string_view name = BoundedText(variable.Name);
    CopyBytes(AsMutableBytes(record).subspan(offsetof(SNAPSHOT_RECORD, Name)), BytesOfElements(name));
    return record;
}

bool NamesVariable(const SNAPSHOT_RECORD& record, uint32_t index) {
    using Name = std::array<char16_t, VARIABLE_NAME_CAPACITY>;
    const Name name = *ReadAt<Name>(AsBytes(record), offsetof(SNAPSHOT_RECORD, Name));
    const EFI_GUID guid = record.Guid;
    return guid == gVariableTable[index]->Guid && BoundedText(name) == BoundedText(gVariableTable[index]->Name);
}

// A variable's index changes when formsets come and go between the snapshot and now.
std::optional<uint32_t> FindSnapshotTarget(const SNAPSHOT_RECORD& record) {
    const uint32_t recorded = record.VariableIndex;
    if (recorded < CachedVariableCount() && gCurrentValueCache[recorded].size() == record.Size &&
        NamesVariable(record, recorded)) {
        return recorded;
    }
    for (uint32_t index = 0; index < CachedVariableCount(); ++index) {
        if (gVariableTable[index]->Size == record.Size && NamesVariable(record, index))
            return index;
    }
    return std::nullopt;
}

// A variable that is never written reports a state, such as the access level, which no snapshot can bring back.
bool IsSetting(uint32_t index) {
    return index != VARIABLE_USER_DEFAULTS && (gVariableTable[index]->Flags & VARIABLE_FLAG_NEVER_WRITTEN) == 0;
}

} // namespace

void SaveUserDefaults() {
    if (VARIABLE_USER_DEFAULTS >= CachedVariableCount())
        return;
    gCurrentValueCache[VARIABLE_USER_DEFAULTS].Reset();

    uint32_t count = 0;
    PoolBytes snapshot;
    if (!snapshot.Resize(sizeof(count)))
        return;
    for (uint32_t index = 0; index < CachedVariableCount(); ++index) {
        if (!BelongsInSnapshot(index))
            continue;
        if (!snapshot.AppendAll(AsBytes(DescribeVariable(index))) || !snapshot.AppendAll(gCurrentValueCache[index]))
            return;
        ++count;
    }
    CopyBytes(snapshot, AsBytes(count));
    WriteVariableByIndex(VARIABLE_USER_DEFAULTS, snapshot);
}

void RestoreUserDefaults() {
    if (VARIABLE_USER_DEFAULTS >= CachedVariableCount() || gCurrentValueCache[VARIABLE_USER_DEFAULTS].empty())
        return;

    ByteReader reader(gCurrentValueCache[VARIABLE_USER_DEFAULTS]);
    for (uint32_t remaining = reader.U32(); remaining > 0; --remaining) {
        const auto record = reader.Read<SNAPSHOT_RECORD>();
        const ByteSpan value = reader.Bytes(record.Size);
        if (!reader.Ok())
            break;
        const auto target = FindSnapshotTarget(record);
        if (target && IsSetting(*target) && value.size() <= gCurrentValueCache[*target].size())
            CopyBytes(gCurrentValueCache[*target], value);
    }
    RunHook(HOOK_AFTER_SNAPSHOT_RESTORE);
    gResetRequired = true;
}
