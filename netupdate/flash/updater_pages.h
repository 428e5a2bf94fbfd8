// The two pages of the flash updater: the one that browses the drives and shows the progress of a write, and the
// dialog over it that asks how to update.
#pragma once

#include "frontend/nodes/layout.h"

// Node ids and keys both count up from the page's.
constexpr NodeName UpdaterNodeName(uint32_t number) {
    return {700416 + number, 702464 + number};
}

namespace updater_node {

inline constexpr NodeName PAGE = UpdaterNodeName(0);
inline constexpr NodeName LOGO = UpdaterNodeName(2);
inline constexpr NodeName PATH_LINE = UpdaterNodeName(10);
inline constexpr NodeName INTERNET_BUTTON = UpdaterNodeName(14);
inline constexpr NodeName DRIVE_LIST = UpdaterNodeName(21);
inline constexpr NodeName FILE_LIST = UpdaterNodeName(22);
inline constexpr NodeName FILE_INFORMATION = UpdaterNodeName(23);
inline constexpr NodeName HELP_PANE = UpdaterNodeName(29);
inline constexpr NodeName PROCESSING_LINE = UpdaterNodeName(33);
inline constexpr NodeName PROGRESS_BAR = UpdaterNodeName(34);

inline constexpr NodeName METHOD_DIALOG = UpdaterNodeName(37);
inline constexpr NodeName STORAGE_METHOD_BUTTON = UpdaterNodeName(45);
inline constexpr NodeName INTERNET_METHOD_BUTTON = UpdaterNodeName(47);
inline constexpr NodeName NEXT_BUTTON = UpdaterNodeName(48);

} // namespace updater_node

struct UI_NODE;

enum class UpdateMethod { None, Storage, Internet };

extern UI_NODE* gFlashUpdaterTree;
extern UI_NODE* gUpdateMethodTree;

// The handlers of both pages, which the updater defines.
void OnUpdaterKey();
void OnInternetButton(const NodeEvent& event);
void OnFlashVolumeSelected(const NodeEvent& event);
void OnFlashFileSelected(const NodeEvent& event);
void ExitFlashUpdaterAction();
void OnStorageMethodButton();
void OnInternetMethodButton();
void OnUpdateMethodNext();

// Without drives the page has no lists.
void BuildFlashUpdaterPage(bool withDrives, bool withLogo);
void BuildUpdateMethodPage();

// The chosen method's button keeps its mark while the focus is elsewhere, and Next waits for a choice.
void ShowChosenUpdateMethod(UpdateMethod method);

// Puts the text into the string and has the node show it anew.
void SetUpdaterLine(EFI_STRING_ID line, std::u16string_view text, NodeName node);

// The running firmware's model, version and date, and those of the image that the board was handed last. An updater
// that opens anew has been handed none.
void ShowCurrentFirmwareInfo();
void ShowImageFileInfo();
void ForgetImageFileInfo();

// The bar shows how much of the image has been written; the help goes away meanwhile.
void ShowFlashProgress();
// The page as it was before, after a write that failed.
void HideFlashProgress();
void SetFlashProgressVisible(bool visible);
void SetFlashProgress(uint32_t done, uint32_t total);
