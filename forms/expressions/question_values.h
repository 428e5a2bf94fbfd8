#pragma once

// The questions that expressions name.

#include "core/setup_data/records.h"
#include "forms/expressions/expression_value.h"

// Looks on the page first, then on the other pages of its formset. Null when there is none.
const SETUP_CONTROL_RECORD* FindQuestion(uint16_t questionId, uint16_t pageId);

// The first eight bytes of the question's cached value; 0 for an unknown question. EFI_NOT_FOUND when the page is not
// in use.
EFI_STATUS GetQuestionValueForExpression(uint16_t questionId, uint16_t pageId, EXPRESSION_VALUE& value);
EFI_STATUS SetQuestionValueFromExpression(const SETUP_CONTROL_RECORD& question, const EXPRESSION_VALUE& value);

// What THIS stands for: the control's own value, or in a check that of the question that it guards. There a STRING
// question gives its text, and EFI_NOT_STARTED while that is empty, so that an untouched field fails no check.
EFI_STATUS GetOwnValueForExpression(const SETUP_CONTROL_RECORD& control, EXPRESSION_VALUE& value);
