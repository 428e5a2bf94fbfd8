#include "frontend/nodes/screens.h"

#include "core/front_end.h"
#include "forms/formsets/package_changes.h"
#include "frontend/advanced/navigation.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_dialog.h"
#include "frontend/dialogs/popup_list.h"
#include "frontend/dialogs/tooltips.h"
#include "frontend/nodes/node_widgets.h"
#include "frontend/nodes/ui_node.h"
#include "frontend/start/start_page.h"
#include "frontend/texts.h"
#include "gui/app/application.h"
#include "gui/app/compositor.h"
#include "gui/app/deferred_call.h"
#include "gui/app/timer_service.h"
#include "gui/front_end.h"
#include "gui/keyboard/soft_keyboard.h"
#include "platform/debug.h"
#include "resources/strings/start_page.h"

UI_NODE* gCurrentPageTree = nullptr;
const UI_NODE_INFO* gCurrentFocusInfo = nullptr;
const UI_NODE* gShownTree = nullptr;
bool gModalDialogActive = false;
bool gPageRebuildPending = false;

namespace {

constexpr uint32_t PAGE_TIMER_TICKS = 10;

struct ModalFrame {
    UI_NODE* const& tree;
    ModalFrame* outer;
    bool ended = false;
};

ModalFrame* gInnermostModal = nullptr;
std::vector<UI_NODE**> gOverlays;
CTimerHandle gPageTimer;
bool gKeyboardHiddenForPage = false;

void PointPageTimerAt(CView& view) {
    if (gPageTimer.IsActive()) {
        gPageTimer.SetView(view);
    } else {
        gPageTimer = CTimerService::GetInstance().AddWidgetTimer(view, PAGE_TIMER_TICKS);
    }
}

// Of two children of one view, the later one is painted over the earlier.
bool StandsBefore(const CView& view, const CView& other) {
    for (const CView* sibling = other.GetNextSibling(); sibling != nullptr; sibling = sibling->GetNextSibling()) {
        if (sibling == &view) {
            return true;
        }
    }
    return false;
}

bool IsShownWithin(const CView& view, const CView& page) {
    for (const CView* step = &view; step != nullptr && step->Visible(); step = step->GetParent()) {
        if (step == &page) {
            return true;
        }
    }
    return false;
}

void PlaceFocus(UI_NODE& root, const UI_NODE_INFO* wanted) {
    CGuiApplication& application = CGuiApplication::GetInstance();
    const UI_NODE* node = wanted != nullptr ? FindNodeByControl(wanted, root) : nullptr;
    if (node != nullptr && node->View && IsShownWithin(*node->View, *root.View)) {
        application.SetFocus(node->View);
    }
    if (root.View && application.NavigateFocus(FocusTarget::Focused) == nullptr) {
        // The search goes on into the trees beside this one, whose views are not in the focus order.
        application.SetFocus(CView::FindNextFocusable(root.View));
    }
    application.EnsureFocus();
}

void LetKeyboardFollow(const UI_NODE* root) {
    const bool wantsNoKeyboard =
        root == gMessageBoxTree || root == gPasswordDialog || root == gPopupListTree || root == gStartPageTree;
    if (gKeyboardHiddenForPage && !wantsNoKeyboard) {
        gKeyboardHiddenForPage = false;
        ToggleSoftKeyboard();
    } else if (IsSoftKeyboardShown() && wantsNoKeyboard) {
        gKeyboardHiddenForPage = true;
        ToggleSoftKeyboard();
    } else if (IsSoftKeyboardShown()) {
        GetSoftKeyboardView()->BringToFront();
    }
}

ModalFrame* RunningModal() {
    ModalFrame* frame = gInnermostModal;
    while (frame != nullptr && frame->ended) {
        frame = frame->outer;
    }
    return frame;
}

} // namespace

void ShowPage(UI_NODE* root, const UI_NODE_INFO* focus) {
    if (root == nullptr) {
        return;
    }
    HideTooltip();
    CGuiApplication& application = CGuiApplication::GetInstance();
    if (root != gShownTree || !root->View) {
        application.ReleaseMouse();
        application.ResetFocus();
        gShownTree = root;
        RegisterNodeTreeFocus(*root);
        if (root == gStartPageTree) {
            DebugPrint("Setup: page %s\n", EngineText(STRING_START_TITLE));
        }
    }

    CreateNodeTreeWidgets(*root);
    UpdateNodeTree(root);
    if (!root->View) {
        return;
    }
    root->View->BringToFront();
    PointPageTimerAt(*root->View);
    CScreenCompositor::GetInstance().SetDefaultKeyTarget(root->View);
    PlaceFocus(*root, focus);
    LetKeyboardFollow(root);
}

void SwitchToPage(UI_NODE* root, const UI_NODE_INFO* focus) {
    if (root != nullptr) {
        gCurrentPageTree = root;
        gCurrentFocusInfo = focus;
        ShowPage(root, focus);
    }
}

void ReturnToCurrentPage() {
    const ModalFrame* modal = RunningModal();
    ShowPage(gCurrentPageTree, gCurrentFocusInfo);
    if (modal != nullptr) {
        ShowPage(modal->tree);
    }
}

void RunModalDialog(UI_NODE* const& tree, Modality modality, const UI_NODE_INFO* focus) {
    CGuiApplication& application = CGuiApplication::GetInstance();
    ModalFrame frame{tree, gInnermostModal};
    gInnermostModal = &frame;
    const bool wasActive = std::exchange(gModalDialogActive, modality == Modality::Dialog);

    ShowPage(tree, focus);
    // The press that opened the dialog must not go on inside it.
    application.ClearLeftHeld();
    while (!frame.ended && tree != nullptr) {
        application.RunModalLoop();
    }

    gModalDialogActive = wasActive;
    gInnermostModal = frame.outer;
    ReturnToCurrentPage();
}

void EndModalDialog() {
    if (gInnermostModal != nullptr) {
        gInnermostModal->ended = true;
        CGuiApplication::GetInstance().QuitModal();
    }
}

void DismissDialog() {
    if (gInnermostModal != nullptr && gInnermostModal->tree == gShownTree) {
        EndModalDialog();
    } else {
        ReturnToCurrentPage();
    }
}

void ShowOverlay(UI_NODE*& tree) {
    if (std::find(gOverlays.begin(), gOverlays.end(), &tree) == gOverlays.end()) {
        gOverlays.push_back(&tree);
    }
    if (tree != nullptr) {
        CreateNodeTreeWidgets(*tree);
    }
}

bool CloseFrontOverlay() {
    std::erase_if(gOverlays, [](UI_NODE** tree) { return *tree == nullptr || !(*tree)->View; });
    const CView* keys = gShownTree != nullptr ? gShownTree->View.Get() : nullptr;
    UI_NODE** front = nullptr;
    for (UI_NODE** tree : gOverlays) {
        const CView& view = *(*tree)->View;
        const bool overKeys = keys == nullptr || StandsBefore(view, *keys);
        if (view.Visible() && overKeys && (front == nullptr || StandsBefore(view, *(*front)->View))) {
            front = tree;
        }
    }
    if (front == nullptr) {
        return false;
    }
    FreeNodeTree(*front);
    std::erase(gOverlays, front);
    return true;
}

void PaintScreenNow() {
    CDeferredCallList::GetInstance().RunPending();
    CGuiApplication::GetInstance().ServeRequest(APP_EVENT_PAINT);
    CGuiApplication::GetInstance().ServeRequest(APP_EVENT_COMPOSE);
}

void RunOneModalTurn() {
    PaintScreenNow();
    const bool wasSingleTurn = std::exchange(gModalSingleTurn, true);
    CGuiApplication::GetInstance().RunModalLoop();
    gModalSingleTurn = wasSingleTurn;
}

void CommitPendingEdit() {
    CGuiApplication& application = CGuiApplication::GetInstance();
    CView* focused = application.NavigateFocus(FocusTarget::Focused);
    const CWidget* widget = focused != nullptr ? focused->GetWidget() : nullptr;
    const auto* node = widget != nullptr ? static_cast<const UI_NODE_INFO*>(widget->GetOwnerContext()) : nullptr;
    if (node != nullptr && widget->HasCallback() && gCurrentPageTree != nullptr) {
        const UI_NODE* field = FindNodeByControl(node, *gCurrentPageTree);
        if (field != nullptr && field->WidgetType == WIDGET_TYPE_EDIT_BOX) {
            application.SetFocus(focused);
        }
    }
}

void ResetScreens() {
    gCurrentPageTree = nullptr;
    gCurrentFocusInfo = nullptr;
    gShownTree = nullptr;
    gPageRebuildPending = false;
    gKeyboardHiddenForPage = false;
    gOverlays.clear();
    gPageTimer.Cancel();
}

void RecomposeScreen() {
    CScreenCompositor& compositor = CScreenCompositor::GetInstance();
    if (const CView* root = compositor.GetRootView()) {
        compositor.AddDirtyRect(*root);
    }
}

void ShowPendingPage() {
    ReleaseRemovedNodes();
    if (std::exchange(gPageRebuildPending, false)) {
        ReloadFormPage();
    }
}

void ApplyEngineChanges() {
    ApplyPackageChanges();
}

void RefreshPageBackground() {
    for (UI_NODE* node = gCurrentPageTree; node != nullptr; node = node->Children.front().get()) {
        if (node->WidgetType == WIDGET_TYPE_IMAGE) {
            UpdateNodeState(*node);
        }
        if (node->WidgetType == WIDGET_TYPE_IMAGE || node->Children.empty()) {
            return;
        }
    }
}
