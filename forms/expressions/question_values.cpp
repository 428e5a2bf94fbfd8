#include "forms/expressions/question_values.h"

#include "core/setup_data/setup_data.h"
#include "core/variables/value_cache.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"

namespace {

size_t GetNumberWidth(const SETUP_CONTROL_RECORD& question) {
    return std::min<size_t>(GetValueWidth(question.Opcode), sizeof(uint64_t));
}

EXPRESSION_VALUE ReadNumber(const SETUP_CONTROL_RECORD* question) {
    uint64_t number = 0;
    if (question != nullptr && GetNumberWidth(*question) != 0) {
        GetCachedValue(question->VariableIndex, GetVarStoreOffset(*question), GetNumberWidth(*question), &number);
    }
    return EXPRESSION_VALUE::FromNumber(number);
}

EFI_STATUS ReadText(const SETUP_CONTROL_RECORD& question, EXPRESSION_VALUE& value) {
    const size_t width = GetValueWidth(question.Opcode);
    PoolString text = MakePoolBuffer<char16_t>(width / sizeof(char16_t) + 1);
    if (!text) {
        return EFI_OUT_OF_RESOURCES;
    }
    GetCachedValue(question.VariableIndex, GetVarStoreOffset(question), width, text.get());
    if (text[0] == u'\0') {
        return EFI_NOT_STARTED;
    }
    value = EXPRESSION_VALUE::FromText(std::move(text));
    return EFI_SUCCESS;
}

bool IsCheckRecord(const SETUP_CONTROL_RECORD& control) {
    return control.Type == CONTROL_TYPE_INCONSISTENT_IF || control.Type == CONTROL_TYPE_NO_SUBMIT_IF;
}

// The records of a question's checks follow its own.
const SETUP_CONTROL_RECORD* FindCheckOwner(const SETUP_PAGE_RECORD& page, const SETUP_CONTROL_RECORD& check) {
    const SETUP_CONTROL_RECORD* owner = nullptr;
    for (const SETUP_CONTROL_RECORD* control : page.Controls) {
        if (!IsCheckRecord(*control)) {
            owner = control;
        } else if (control->Condition == check.Condition) {
            return owner;
        }
    }
    return nullptr;
}

} // namespace

const SETUP_CONTROL_RECORD* FindQuestion(uint16_t questionId, uint16_t pageId) {
    const SETUP_PAGE_RECORD* home = FindPageInUse(pageId);
    if (home == nullptr) {
        return nullptr;
    }
    if (const auto index = FindControlByQuestionId(pageId, questionId)) {
        return home->Controls[*index];
    }
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        if (page == home || page->HiiHandle != home->HiiHandle) {
            continue;
        }
        if (const auto index = FindControlByQuestionId(page->PageId, questionId)) {
            return page->Controls[*index];
        }
    }
    return nullptr;
}

EFI_STATUS GetQuestionValueForExpression(uint16_t questionId, uint16_t pageId, EXPRESSION_VALUE& value) {
    if (FindPageInUse(pageId) == nullptr) {
        return EFI_NOT_FOUND;
    }
    value = ReadNumber(FindQuestion(questionId, pageId));
    return EFI_SUCCESS;
}

EFI_STATUS SetQuestionValueFromExpression(const SETUP_CONTROL_RECORD& question, const EXPRESSION_VALUE& value) {
    if (!HasValueStorage(question)) {
        return EFI_SUCCESS;
    }
    return SetCachedValue(question.VariableIndex, GetVarStoreOffset(question), GetNumberWidth(question), &value.Number);
}

EFI_STATUS GetOwnValueForExpression(const SETUP_CONTROL_RECORD& control, EXPRESSION_VALUE& value) {
    const SETUP_PAGE_RECORD* page = FindPageInUse(control.PageId);
    if (page == nullptr) {
        return EFI_NOT_FOUND;
    }
    if (!IsCheckRecord(control)) {
        value = ReadNumber(&control);
        return EFI_SUCCESS;
    }
    const SETUP_CONTROL_RECORD* owner = FindCheckOwner(*page, control);
    if (owner != nullptr && IsOpcode(owner->Opcode, EFI_IFR_STRING_OP)) {
        return ReadText(*owner, value);
    }
    value = ReadNumber(owner);
    return EFI_SUCCESS;
}
