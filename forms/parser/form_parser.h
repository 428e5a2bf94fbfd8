#pragma once

#include "forms/parser/form_hierarchy.h"
#include "forms/parser/varstores.h"

// Gives the page a control for each statement, question and check of its form. `formsetCondition` is the outermost
// condition around the form, or null.
EFI_STATUS ParseFormOpcodes(Opcode form, Opcode formsetCondition, SETUP_PAGE_RECORD& page,
                            const FormHierarchy& hierarchy, VarStoreMap& varStores);
