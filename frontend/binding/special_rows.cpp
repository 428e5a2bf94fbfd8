#include "frontend/binding/special_rows.h"

#include "core/boot/boot_menu.h"
#include "core/boot/boot_options.h"
#include "core/post/languages.h"
#include "core/security/drive_passwords.h"
#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "core/variables/dynamic_formsets.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/special_controls.h"
#include "forms/controls/special_lists.h"
#include "forms/formsets/setup_tables.h"
#include "forms/health/driver_health.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/question_values.h"
#include "frontend/texts.h"
#include "platform/protocols/legacy_bios.h"
#include "platform/text.h"
#include "resources/strings/advanced_mode.h"

namespace {

// The variables of the forms that add a boot or a driver option.
constexpr uint32_t VARIABLE_ADD_BOOT_OPTION = 10;
constexpr uint32_t VARIABLE_ADD_DRIVER_OPTION = 24;
constexpr uint16_t BBS_PCMCIA = 4;

// The value of VARIABLE_OWNER_ENTRY is a count, two bytes of padding, and these.
struct [[gnu::packed]] OWNER_ENTRY {
    EFI_HII_HANDLE Package;
    EFI_STRING_ID Prompt;
    EFI_STRING_ID Help;
};
static_assert(sizeof(OWNER_ENTRY) == 12);
constexpr uint32_t FIRST_OWNER_ENTRY_OFFSET = 4;

uint16_t CountEntries(uint32_t variable) {
    const SETUP_VARIABLE_RECORD* record = FindVariableRecord(variable);
    if (record != nullptr && BoundedText(record->Name) == u"PlatformLangCodes") {
        return 1;
    }
    if (variable == VARIABLE_OWNER_ENTRY) {
        RefreshCachedVariable(variable);
    }
    uint16_t count = 0;
    GetCachedValue(variable, 0, sizeof(count), &count);
    return count;
}

bool EditsOptionLists(const SETUP_CONTROL_RECORD& control) {
    const uint32_t variable = control.VariableIndex;
    return variable == VARIABLE_DELETE_BOOT_OPTION || variable == VARIABLE_ADD_BOOT_OPTION ||
           variable == VARIABLE_ADD_DRIVER_OPTION || variable == VARIABLE_DELETE_DRIVER_OPTION;
}

bool IsHiddenOption(const PoolArray<BOOT_OPTION_ENTRY>& options, size_t index) {
    return index < options.size() && options[index].IsHidden();
}

bool IsSkipped(const SETUP_CONTROL_RECORD& control, uint32_t countVariable, uint16_t entry) {
    if (countVariable == VARIABLE_DRIVER_OPTION_COUNT) {
        return !EditsOptionLists(control) && IsHiddenOption(gDriverOptions, entry);
    }
    if (countVariable != VARIABLE_BOOT_OPTION_COUNT && countVariable != VARIABLE_BOOT_MENU_COUNT) {
        return false;
    }
    if (control.Type == CONTROL_TYPE_ONE_OF) {
        return !EditsOptionLists(control) && IsHiddenOption(gBootOptions, entry);
    }
    return IsBootMenuEntryDisabled(entry, DisabledBy::EditedOrder) || GetBootMenuEntryName(entry) == nullptr;
}

// Each row of an order list edits one slot of the order.
void BuildSlotOptions(ExpandedControl& row, uint32_t specialType, uint16_t slot) {
    SETUP_CONTROL_RECORD& control = row.copy.Record();
    if (specialType == SPECIAL_CONTROL_LANGUAGE) {
        if (gLanguageCount > 0) {
            BuildLanguageOptionList(row.copy);
        }
        return;
    }
    row.prompt = FormatText(StatementPrompt(control), slot + 1);
    row.copy.SetVarStoreOffset(GetVarStoreOffset(control) + slot * GetValueWidth(control.Opcode));
    if (specialType == SPECIAL_CONTROL_BOOT_OVERRIDE && control.VariableIndex == VARIABLE_BOOT_ORDER) {
        BuildBootOptionOptionList(row.copy, slot);
    } else if (specialType == SPECIAL_CONTROL_LEGACY_GROUP) {
        BuildBbsDeviceOptionList(row.copy, slot);
    } else if (specialType == SPECIAL_CONTROL_DRIVER_OPTION && control.VariableIndex == VARIABLE_DRIVER_ORDER) {
        BuildDriverOptionOptionList(row.copy, slot);
    }
}

EFI_STRING_ID LegacyGroupTitle(const BOOT_OPTION_ENTRY& option) {
    switch (option.BbsDeviceType()) {
    case BBS_FLOPPY:
        return STRING_BBS_FLOPPY_DRIVES;
    case BBS_HARD_DISK:
        return TextView(option.description) == u"USB" ? STRING_BBS_USB_DEVICES : STRING_BBS_HARD_DRIVES;
    case BBS_CDROM:
        return STRING_BBS_OPTICAL_DRIVES;
    case BBS_PCMCIA:
        return STRING_BBS_PCMCIA_DEVICES;
    case BBS_USB:
        return STRING_BBS_USB_DEVICES;
    case BBS_EMBEDDED_NETWORK:
        return STRING_BBS_NETWORK_DEVICES;
    case BBS_BEV:
        return STRING_BBS_BEV_DEVICES;
    default:
        return STRING_BBS_UNKNOWN_DEVICES;
    }
}

std::u16string LegacyGroupText(uint16_t group) {
    for (const BOOT_OPTION_ENTRY& option : gBootOptions) {
        if (option.IsLegacy() && !option.IsHidden() && group-- == 0) {
            return EngineText(LegacyGroupTitle(option));
        }
    }
    return {};
}

void FillOwnerEntry(ExpandedControl& row) {
    OWNER_ENTRY entry{};
    GetCachedValue(VARIABLE_OWNER_ENTRY, FIRST_OWNER_ENTRY_OFFSET + row.entry * sizeof(entry), sizeof(entry), &entry);
    row.prompt = HiiText(entry.Package, entry.Prompt);
    row.help = HiiText(entry.Package, entry.Help);
}

std::vector<SETUP_PAGE_RECORD*> DynamicFormsetPages() {
    std::vector<SETUP_PAGE_RECORD*> pages;
    for (uint32_t pageId = 1; pageId < GetPageCount(); ++pageId) {
        SETUP_PAGE_RECORD* page = FindUsedPage(pageId);
        if (page != nullptr && (page->Flags & PAGE_FLAG_DYNAMIC) != 0) {
            pages.push_back(page);
        }
    }
    return pages;
}

// False when the count promises more formsets than there are.
bool FillPageLink(ExpandedControl& row) {
    const std::vector<SETUP_PAGE_RECORD*> pages = DynamicFormsetPages();
    if (row.entry >= pages.size()) {
        return false;
    }
    SETUP_PAGE_RECORD& page = *pages[row.entry];
    EFI_STRING_ID title = page.Title;
    EFI_STRING_ID help = 0;
    GetFormsetTitleIds(page.HiiHandle, GetPageFormsetGuid(page), title, help);
    row.prompt = HiiText(page.HiiHandle, page.Title);
    if (row.prompt->empty()) {
        row.prompt = HiiText(page.HiiHandle, title);
    }
    row.help = HiiText(page.HiiHandle, help);
    row.copy.Record().TargetPageId = page.PageId;
    page.ParentPageId = row.origin->PageId;
    return true;
}

bool FillSpecialControlText(ExpandedControl& row, uint32_t specialType) {
    switch (specialType) {
    case SPECIAL_CONTROL_BOOT_OVERRIDE:
        row.prompt = TextView(GetBootMenuEntryName(row.entry));
        break;
    case SPECIAL_CONTROL_NOTIFY_OWNER:
        FillOwnerEntry(row);
        break;
    case SPECIAL_CONTROL_LEGACY_GROUP:
        row.prompt = LegacyGroupText(row.entry);
        return !row.prompt->empty();
    case SPECIAL_CONTROL_DRIVE_SECURITY:
        row.prompt = EngineText(RefreshIdeSecDevEntry(row.entry));
        break;
    case SPECIAL_CONTROL_PAGE_LINK:
        return FillPageLink(row);
    case SPECIAL_CONTROL_DRIVER_HEALTH_COUNT:
        row.prompt = ToText(GetDriverHealthDriverText(row.entry));
        break;
    case SPECIAL_CONTROL_DRIVER_HEALTH_ACTION:
        row.prompt = ToText(GetDriverHealthControllerText(row.entry));
        break;
    default:
        break;
    }
    return true;
}

bool ListsDynamicPages(const SETUP_CONTROL_RECORD* control) {
    const SPECIAL_GUID_RECORD* special = nullptr;
    return control->Type == CONTROL_TYPE_REF && GetSpecialControlId(*control, &special) == SPECIAL_ID_TEMPLATE &&
           special->Type == SPECIAL_CONTROL_PAGE_LINK;
}

} // namespace

bool IsSpecialTemplate(const SETUP_CONTROL_RECORD& control) {
    return GetSpecialControlId(control) == SPECIAL_ID_TEMPLATE;
}

std::vector<std::shared_ptr<ExpandedControl>> ExpandSpecialControl(const SETUP_CONTROL_RECORD& control) {
    const SPECIAL_CONDITION condition = FindSpecialControlCondition(control);
    if (condition.Special == nullptr) {
        return {};
    }
    if ((condition.Special->Flags & SPECIAL_FLAG_NOTIFY_OWNER) != 0) {
        SendSpecialControlCallback(control.HiiHandle, SPECIAL_ID_NONE, condition.Special);
    }

    std::vector<std::shared_ptr<ExpandedControl>> rows;
    const uint16_t count = CountEntries(condition.VariableIndex);
    for (uint16_t entry = 0; entry < count; ++entry) {
        std::optional<ControlCopy> copy = ControlCopy::Make(control);
        if (!copy || IsSkipped(control, condition.VariableIndex, entry)) {
            continue;
        }
        const bool isSlot = control.Type == CONTROL_TYPE_ONE_OF;
        const auto number = isSlot ? static_cast<uint16_t>(rows.size()) : entry;
        auto row = std::make_shared<ExpandedControl>(ExpandedControl{std::move(*copy), &control, number});
        row->copy.SetSpecialId(number);
        if (isSlot) {
            BuildSlotOptions(*row, condition.Special->Type, number);
        }
        if (control.Type != CONTROL_TYPE_REF || FillSpecialControlText(*row, condition.Special->Type)) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

void AdoptDynamicPages() {
    gDynamicPagesParent = 0;
    for (uint32_t pageId = 1; pageId < GetPageCount() && gDynamicPagesParent == 0; ++pageId) {
        const SETUP_PAGE_RECORD* page = FindUsedPage(pageId);
        if (page != nullptr && std::any_of(page->Controls.begin(), page->Controls.end(), ListsDynamicPages)) {
            gDynamicPagesParent = page->PageId;
        }
    }
    for (SETUP_PAGE_RECORD* page : DynamicFormsetPages()) {
        page->ParentPageId = gDynamicPagesParent;
    }
}
