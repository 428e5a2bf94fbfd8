// Which tree is on screen, which one the user returns to, and the loops of modal dialogs.
#pragma once

struct UI_NODE;
struct UI_NODE_INFO;

// The screen that the user is on, whatever dialog covers it, and the node to focus when it is shown again.
extern UI_NODE* gCurrentPageTree;
extern const UI_NODE_INFO* gCurrentFocusInfo;

// The tree that ShowPage showed last. It is only ever compared: it may have been freed since.
extern const UI_NODE* gShownTree;

inline bool IsShown(const UI_NODE* tree) {
    return tree != nullptr && tree == gShownTree;
}

// True while the innermost loop is that of a Modality::Dialog. Of the hot keys only F12 works then.
extern bool gModalDialogActive;

// Has the main loop show the current page afresh at the end of its turn.
extern bool gPageRebuildPending;

// Brings a tree to the front, creating and updating its widgets, and gives it the keys. Without a focus node, or with
// one that cannot take the focus, it goes where it last was in that tree, or to the first widget.
void ShowPage(UI_NODE* root, const UI_NODE_INFO* focus = nullptr);

// Makes the tree the current page and shows it.
void SwitchToPage(UI_NODE* root, const UI_NODE_INFO* focus = nullptr);

// Closes whatever covers the current page or, while a modal dialog runs, that dialog.
void ReturnToCurrentPage();

enum class Modality {
    Dialog,
    Tool, // only keeps the caller waiting; the hot keys go on working
};

// Shows the tree and runs a loop until EndModalDialog, then returns to the current page. Such loops may nest.
// Pass the global that holds the tree: the tree may be rebuilt meanwhile.
void RunModalDialog(UI_NODE* const& tree, Modality modality = Modality::Dialog, const UI_NODE_INFO* focus = nullptr);

// Ends the innermost RunModalDialog.
void EndModalDialog();

// What Esc does to a dialog, modal or not.
void DismissDialog();

// A pop-up that lies over the screen without taking the keys, such as the hint that a button shows while the pointer
// is on it. Pass the global that holds its tree, whose widgets are made here.
void ShowOverlay(UI_NODE*& tree);
// Esc closes the front-most pop-up first: this frees the overlay that stands before the tree that has the keys, and
// tells whether there was one.
bool CloseFrontOverlay();

// Brings the display up to date without reading any input.
void PaintScreenNow();
// One turn of the loop, for a handler that wants its progress seen.
void RunOneModalTurn();

// An edit field hands its text over when it loses the focus. This makes it do so now.
void CommitPendingEdit();

// Forgets all of the above at the end of setup.
void ResetScreens();
