#pragma once

#include "forms/formsets/formsets.h"

// Makes pages, controls and variables of the formsets of a package that the build-time setup data do not cover, and
// marks the entry as parsed. A form takes over the index of a page that showed it before. Counts in the entry the
// formsets that "DynamicPageCount" should count.
//
// EFI_ABORTED for a formset that setup does not list: one of another class, of which nothing is added and after which
// the package is left alone, or a driver-health formset, whose pages are made all the same. EFI_INVALID_PARAMETER for
// a FORM_MAP without a method. After a failure the records made so far stay in the tables.
EFI_STATUS ParseFormset(FORMSET_ENTRY& entry);
