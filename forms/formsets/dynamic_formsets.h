#pragma once

// Formsets that drivers add, replace or remove while setup runs.

#include "forms/formsets/formsets.h"

inline constexpr EFI_GUID DYNAMIC_PAGE_COUNT_GUID = "B63BF800-F267-4F55-9217-E97FB3B69846"_guid;

// Writes the number of formsets shown that have no built-in pages to "DynamicPageCount" and its cache entry.
void PublishDynamicPageCount();

// Parses a new formset, or the new forms of a known one. Without a package it is exported from the database.
EFI_STATUS AddDynamicFormset(EFI_HII_HANDLE handle, std::optional<FormsPackage> package);
// Marks the formset's pages as being removed; a replacement takes over their indexes. Their controls lose their handle
// and opcodes.
void RemoveDynamicFormset(EFI_HII_HANDLE handle);
// Ends a pending removal: pages that no replacement took over go out of use.
void CompleteFormsetChanges();
