#include "frontend/dialogs/change_log.h"

#include "core/setup_data/setup_data.h"
#include "forms/controls/conditions.h"
#include "forms/controls/control_values.h"
#include "forms/controls/special_controls.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/question_values.h"
#include "frontend/texts.h"
#include "frontend/variables.h"
#include "platform/text.h"
#include "platform/variables.h"

#include <algorithm>

namespace {

constexpr EFI_GUID REVIEWED_FORMSET_GUIDS[] = {SECURE_BOOT_SETUP_GUID, "B04535E3-3004-4946-9EB7-149428983053"_guid};
constexpr uint16_t REVIEW_EXCLUDED_FORM_IDS[] = {0x275B, 0x2715, 0x275A, 0x2737, 0x2729,
                                                 0x2726, 0x2727, 0x2728, 0x280C, 0x281C};
// Of a formset that was added at run time only this form is reviewed.
constexpr uint16_t REVIEWED_DYNAMIC_FORM_ID = 0x7000;
constexpr size_t MAX_LINE_LENGTH = 99;

// Every value as it was at the first setup entry of this boot.
ValueCache gEntryValueCache;
// Terminated texts, one after the other.
std::u16string gPendingChangeLog;

template <typename Range, typename Value>
bool Contains(const Range& range, const Value& value) {
    return std::find(std::begin(range), std::end(range), value) != std::end(range);
}

bool IsReviewedPage(const SETUP_PAGE_RECORD& page) {
    if (FindUsedPage(page.PageId) == nullptr || page.FormId == 0 || Contains(REVIEW_EXCLUDED_FORM_IDS, page.FormId)) {
        return false;
    }
    return ((page.Flags & PAGE_FLAG_DYNAMIC) == 0 || page.FormId == REVIEWED_DYNAMIC_FORM_ID) &&
           Contains(REVIEWED_FORMSET_GUIDS, FormsetGuidOf(page));
}

bool IsReviewedType(CONTROL_TYPE type) {
    return type == CONTROL_TYPE_ONE_OF || type == CONTROL_TYPE_CHECKBOX || type == CONTROL_TYPE_NUMERIC ||
           type == CONTROL_TYPE_STRING;
}

bool IsOrdinaryAndShown(const SETUP_CONTROL_RECORD& control) {
    const CONDITION_RESULT condition = EvaluateControlCondition(control);
    return (condition == CONDITION_NONE || condition == CONDITION_GRAYED_OUT) &&
           GetSpecialControlId(control) == SPECIAL_ID_NONE;
}

std::vector<uint8_t> ReadEntryBytes(const SETUP_CONTROL_RECORD& control) {
    std::vector<uint8_t> bytes(GetValueWidth(control.Opcode));
    // The entry of a variable that came later starts out empty, and so reads as what is stored.
    if (control.VariableIndex < gEntryValueCache.size() || gEntryValueCache.Resize(GetVariableCount())) {
        ReadValueInCache(gEntryValueCache, control.VariableIndex, GetVarStoreOffset(control), bytes.size(),
                         bytes.data());
    }
    return bytes;
}

std::u16string OptionText(const SETUP_CONTROL_RECORD& control, uint64_t value) {
    OPTION_LIST list;
    if (EFI_ERROR(GetOptionList(control, list)) || list.Options.empty()) {
        return {};
    }
    return HiiText(list.StringPackage, list.Options[FindOptionIndex(list, value).value_or(0)].Token);
}

std::u16string FormatNumericValue(const SETUP_CONTROL_RECORD& control, uint64_t value) {
    switch (NumberFormatOf(control)) {
    case NUMBER_FORMAT_HEX:
        return FormatText(u"%x", value);
    case NUMBER_FORMAT_SIGNED:
        return FormatText(u"%d", static_cast<int64_t>(SignExtend(value, GetValueWidth(control.Opcode))));
    default:
        return FormatText(u"%u", value);
    }
}

std::u16string ValueText(const SETUP_CONTROL_RECORD& control, std::span<const uint8_t> bytes) {
    if (control.Type == CONTROL_TYPE_NUMERIC) {
        return FormatNumericValue(control, NumberFromBytes(bytes));
    }
    return WithoutColorEscapes(control.Type == CONTROL_TYPE_STRING ? TextFromBytes(bytes)
                                                                   : OptionText(control, NumberFromBytes(bytes)));
}

std::optional<std::u16string> DescribeChange(const SETUP_CONTROL_RECORD& control) {
    if (!IsReviewedType(control.Type) || !HasValueStorage(control)) {
        return std::nullopt;
    }
    const std::vector<uint8_t> entryBytes = ReadEntryBytes(control);
    const std::vector<uint8_t> currentBytes = ReadQuestionBytes(control);
    if (entryBytes == currentBytes || !IsOrdinaryAndShown(control)) {
        return std::nullopt;
    }
    const std::u16string before = ValueText(control, entryBytes);
    const std::u16string after = ValueText(control, currentBytes);
    if (before == after) {
        return std::nullopt;
    }
    return (TrimBlanks(StatementPrompt(control)) + u" [" + before + u"]->[" + after + u"]").substr(0, MAX_LINE_LENGTH);
}

void AppendToPendingLog(std::span<const std::u16string> lines) {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    gPendingChangeLog +=
        FormatText(u"[%02d/%02d/%02d %02d:%02d:%02d]", now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second);
    gPendingChangeLog += u'\0';
    for (const std::u16string& line : lines) {
        gPendingChangeLog += line + u'\0';
    }
}

} // namespace

void CaptureEntryValues() {
    if (!gEntryValueCache.empty() || !gEntryValueCache.Resize(gCurrentValueCache.size())) {
        return;
    }
    for (size_t index = 0; index < gCurrentValueCache.size(); ++index) {
        // Without memory the entry stays empty and reads as what is stored.
        static_cast<void>(gEntryValueCache[index].Assign(gCurrentValueCache[index]));
    }
}

std::vector<std::u16string> CollectSettingChanges() {
    std::vector<std::u16string> lines;
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (!IsReviewedPage(*page)) {
            continue;
        }
        for (const SETUP_CONTROL_RECORD* control : page->Controls) {
            if (std::optional<std::u16string> line = DescribeChange(*control); line && !Contains(lines, *line)) {
                lines.push_back(std::move(*line));
            }
        }
    }
    if (!lines.empty()) {
        AppendToPendingLog(lines);
    }
    return lines;
}

void WritePendingChangeLog() {
    const std::u16string log = std::exchange(gPendingChangeLog, {});
    if (!log.empty()) {
        WriteVariable(CHANGE_LOG_VARIABLE_NAME, FRONT_END_VARIABLE_GUID, VARIABLE_STORED_RUNTIME, BytesOfElements(log));
    }
}

std::vector<std::u16string> ReadChangeLog() {
    PoolBytes stored;
    ReadVariable(CHANGE_LOG_VARIABLE_NAME, FRONT_END_VARIABLE_GUID, stored);
    std::u16string_view log(reinterpret_cast<const char16_t*>(stored.data()), stored.size() / sizeof(char16_t));
    std::vector<std::u16string> lines;
    while (!log.empty()) {
        lines.emplace_back(TakeListItem(log, u'\0'));
    }
    return lines;
}
