#pragma once

// Where the value of a control lives.

#include <optional>

#include "platform/uefi/types.h"

struct SETUP_CONTROL_RECORD;
struct SETUP_VARIABLE_RECORD;

// Read and written with the variable services, not through configuration strings.
bool IsDirectVariable(uint32_t variableIndex, const SETUP_VARIABLE_RECORD& variable);

// The boot, driver and legacy orders, whose controls each edit one slot of the whole.
bool IsOrderVariable(uint32_t variableIndex);

// The control's password is stored encoded, so typed text must be encoded before it is compared or stored.
bool IsEncodedPasswordControl(const SETUP_CONTROL_RECORD& control);

// In bytes; for an ORDERED_LIST the most entries that it holds.
uint16_t GetControlValueWidth(const SETUP_CONTROL_RECORD& control);

// Whether the control is a question whose value has a place in a variable. A clock has none.
bool HasValueStorage(const SETUP_CONTROL_RECORD& control);

// A stored value that differs replaces the cached one; otherwise a callback question is sent RETRIEVE.
EFI_STATUS RefreshControlFromStorage(const SETUP_CONTROL_RECORD& control);

// The question's position among the controls of the page.
std::optional<uint32_t> FindControlByQuestionId(uint32_t pageIndex, uint16_t questionId);

// The index of the variable that the control's formset declares under that varstore id.
std::optional<uint32_t> FindVariableByVarStoreId(uint16_t varStoreId, const SETUP_CONTROL_RECORD& control);
