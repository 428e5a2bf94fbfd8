#include "frontend/profiles/text_export.h"

#include "core/setup_data/setup_data.h"
#include "forms/controls/conditions.h"
#include "forms/controls/special_controls.h"
#include "forms/formsets/setup_assembly.h"
#include "frontend/binding/page_lookup.h"
#include "frontend/binding/question_values.h"
#include "frontend/texts.h"
#include "platform/bytes.h"

namespace {

constexpr size_t MAX_LINE_LENGTH = 99;

// Forms that hold commands, readings or the engine's own questions instead of settings.
constexpr uint16_t PROFILE_EXCLUDED_FORM_IDS[] = {0x275B, 0x2715, 0x275A, 0x2737, 0x2729, 0x2726, 0x2727,
                                                  0x2728, 0x280C, 0x281C, 0x272A, 0x272B, 0x28EE};

bool IsExported(const SETUP_PAGE_RECORD& page) {
    const auto* const excludedEnd = std::end(PROFILE_EXCLUDED_FORM_IDS);
    return page.HiiHandle != nullptr && page.FormId != 0 && (page.Flags & PAGE_FLAG_DYNAMIC) == 0 &&
           FormsetGuidOf(page) == SECURE_BOOT_SETUP_GUID &&
           std::find(PROFILE_EXCLUDED_FORM_IDS, excludedEnd, page.FormId) == excludedEnd;
}

bool IsExported(const SETUP_CONTROL_RECORD& control) {
    if (control.Type != CONTROL_TYPE_ONE_OF && control.Type != CONTROL_TYPE_CHECKBOX &&
        control.Type != CONTROL_TYPE_NUMERIC && control.Type != CONTROL_TYPE_STRING)
        return false;
    const CONDITION_RESULT condition = EvaluateControlCondition(control);
    return (condition == CONDITION_NONE || condition == CONDITION_GRAYED_OUT) &&
           GetSpecialControlId(control) == SPECIAL_ID_NONE;
}

std::u16string QuestionValueText(const SETUP_CONTROL_RECORD& control, ByteSpan value) {
    if (control.Type == CONTROL_TYPE_STRING)
        return WithoutColorEscapes(TextFromBytes(value));
    if (control.Type == CONTROL_TYPE_NUMERIC)
        return FormatText(NumberFormatOf(control) == NUMBER_FORMAT_HEX ? u"%x" : u"%d", NumberFromBytes(value));
    OPTION_LIST list;
    GetOptionList(control, list);
    const std::optional<size_t> index = FindOptionIndex(list, NumberFromBytes(value));
    return index ? WithoutColorEscapes(HiiText(list.StringPackage, list.Options[*index].Token)) : std::u16string();
}

std::u16string SettingLine(const SETUP_CONTROL_RECORD& control) {
    const std::u16string value = QuestionValueText(control, ReadQuestionBytes(control));
    return FormatText(u"%s [%s]", TrimBlanks(StatementPrompt(control)), value).substr(0, MAX_LINE_LENGTH) + u"\r\n";
}

} // namespace

std::u16string BuildSettingsTextExport() {
    std::u16string lines;
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (page == nullptr || !IsExported(*page))
            continue;
        for (const SETUP_CONTROL_RECORD* control : page->Controls) {
            if (IsExported(*control))
                lines += SettingLine(*control);
        }
    }
    if (lines.empty())
        return {};

    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    return FormatText(u"\uFEFF[%02d/%02d/%02d %02d:%02d:%02d]\r\n", now.Year, now.Month, now.Day, now.Hour, now.Minute,
                      now.Second) +
           lines;
}
