#pragma once

// The engine's calls up into the graphical front end, which defines everything declared here.

#include "platform/pool.h"
#include "platform/uefi/types.h"

struct UI_NODE;

// Runs setup to its end. EFI_NOT_FOUND without graphics output or a pointer device. When a reset is required it
// resets the machine and does not return.
EFI_STATUS RunSetupFrontEnd();

// Announces setup and asks for its password, once a boot. Opening the boot menu counts as entering setup.
void NotifySetupEnter();

// Handler of HOOK_SETUP_START.
void InstallSetupServices();

// Builds the nodes of the pages from `firstPage` up to, but not including, `endPage`.
void BuildFormPageNodes(uint16_t firstPage, uint32_t endPage);

// Shows a page in the advanced mode and returns its node, null when none can be made.
UI_NODE* ShowFormPage(uint32_t pageId);

// Points the page and row nodes at the current records, after the engine has merged its tables anew.
void RebindFormPageNodes();

// Null when the page has no node, or only one that is in gRemovedPageNodes.
UI_NODE* FindFormPageNode(uint16_t pageIndex);

// The page nodes of formsets that were removed while setup ran.
extern PoolArray<UI_NODE*> gRemovedPageNodes;

extern uint32_t gShownPageIndex;

// Composes the whole screen again at the next paint, over whatever another driver has drawn on it. Without setup's
// screen it does nothing.
void RecomposeScreen();

// Carries out the action request of a driver's callback, then forgets the visited forms.
EFI_STATUS ProcessBrowserActionRequest(size_t actionRequest);

// The handlers of the special action table. The confirmation box's first button performs the action with that id.
void FlashUpdaterAction();
void ShowChangeReviewAction();
void ConfirmSpecialAction(uint32_t actionId);
