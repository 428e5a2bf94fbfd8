#include "forms/text/browser/page_object.h"

#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "forms/controls/conditions.h"
#include "forms/controls/control_values.h"
#include "forms/formsets/package_changes.h"
#include "forms/text/browser/application_object.h"
#include "forms/text/browser/control_type_map.h"
#include "resources/strings/text_mode.h"

namespace {

struct ExitItem {
    EFI_STRING_ID prompt;
    EFI_STRING_ID help;
};

// They take the place of the controls of the engine's top page.
constexpr ExitItem EXIT_ITEMS[] = {
    {STRING_LOAD_FAIL_SAFE_TITLE, STRING_LOAD_FAIL_SAFE_HELP},
    {STRING_LOAD_OPTIMIZED_TITLE, STRING_LOAD_OPTIMIZED_HELP},
    {STRING_SAVE_AND_EXIT_TITLE, STRING_SAVE_AND_EXIT_HELP},
    {STRING_EXIT_WITHOUT_SAVING_TITLE, STRING_EXIT_WITHOUT_SAVING_HELP},
    {STRING_SAVE_AND_RESET_TITLE, STRING_SAVE_AND_RESET_HELP},
    {STRING_RESET_WITHOUT_SAVING_TITLE, STRING_RESET_WITHOUT_SAVING_HELP},
};

// While it lives, the controls that are created take their backgrounds from the frame.
class ScopedFrameColors {
public:
    explicit ScopedFrameColors(const FRAME_LAYOUT_ENTRY& layout) {
        TEXT_COLORS& colors = gDefaultTextColors;
        colors.pageBackground = colors.focusedBackground = colors.valueBackground = layout.background;
        colors.promptBackground = colors.popupBackground = layout.background;
        if (layout.type == FRAME_TYPE_MENU) {
            colors.popupForeground = layout.foreground;
        }
    }
    ~ScopedFrameColors() { gDefaultTextColors = m_before; }

private:
    TEXT_COLORS m_before = gDefaultTextColors;
};

void SetUpTextFrame(MemoControl& memo, const FRAME_LAYOUT_ENTRY& layout) {
    memo.Initialize(MakePlaceholderRecord(CONTROL_TYPE_SUBTITLE));
    memo.SetPosition(layout.left, layout.top);
    memo.SetDimensions(layout.width - (layout.type == FRAME_TYPE_HELP ? 1 : 0), layout.height);
    memo.SetAttributes(layout.foreground, layout.background);
    const bool isLine = layout.type == FRAME_TYPE_TITLE || layout.type == FRAME_TYPE_BOTTOM_LINE;
    memo.SetJustification(isLine ? TEXT_ALIGN_CENTER : TEXT_ALIGN_LEFT);
}

} // namespace

EFI_STATUS PageObject::Initialize(const SETUP_PAGE_RECORD& record) {
    m_record = record;
    for (const FRAME_LAYOUT_ENTRY& layout : *gFrameLayoutTable) {
        if (const EFI_STATUS status = SetUpFrameContent(layout, record); EFI_ERROR(status)) {
            return status;
        }
    }
    if (record.TitleLine != 0) {
        m_title.SetText(record.HiiHandle, record.TitleLine);
    } else {
        m_title.SetText(ENGINE_PACKAGE, gScreenStrings->TitleLine);
    }
    m_bottomLine.SetText(ENGINE_PACKAGE, gScreenStrings->VersionLine);
    m_legend.SetText(ENGINE_PACKAGE, STRING_KEY_LEGEND);
    m_help.EnableScrolling();
    return EFI_SUCCESS;
}

EFI_STATUS PageObject::SetUpFrameContent(const FRAME_LAYOUT_ENTRY& layout, const SETUP_PAGE_RECORD& record) {
    const ScopedFrameColors colors(layout);
    switch (layout.type) {
    case FRAME_TYPE_CONTROLS:
        m_controls.Initialize(layout);
        return PopulateControlsFrame(record);
    case FRAME_TYPE_MENU:
        return AddMenu(layout);
    case FRAME_TYPE_TITLE:
        SetUpTextFrame(m_title, layout);
        break;
    case FRAME_TYPE_HELP:
        SetUpTextFrame(m_help, layout);
        break;
    case FRAME_TYPE_NAVIGATION:
        SetUpTextFrame(m_legend, layout);
        break;
    default:
        SetUpTextFrame(m_bottomLine, layout);
    }
    return EFI_SUCCESS;
}

EFI_STATUS PageObject::PopulateControlsFrame(const SETUP_PAGE_RECORD& record) {
    if (record.PageId == 0) {
        for (const ExitItem& item : EXIT_ITEMS) {
            const auto placeholder = MakePlaceholderRecord(CONTROL_TYPE_COMMAND_ITEM, item.prompt, item.help);
            if (const EFI_STATUS status = m_controls.AddControl(placeholder); EFI_ERROR(status)) {
                return status;
            }
        }
        return EFI_SUCCESS;
    }
    for (const SETUP_CONTROL_RECORD* control : record.Controls) {
        if (m_controls.AddControl(*control) == EFI_OUT_OF_RESOURCES) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS PageObject::AddMenu(const FRAME_LAYOUT_ENTRY& layout) {
    SETUP_CONTROL_RECORD record = MakePlaceholderRecord(CONTROL_TYPE_MENU);
    record.PageId = m_record.PageId;
    const EFI_STATUS status = CreateControl(record, m_menu);
    if (!EFI_ERROR(status)) {
        m_menu->SetPosition(layout.left + CONTROL_INDENT, layout.top);
        m_menu->SetDimensions(layout.width - CONTROL_INDENT, 1);
    }
    return status;
}

bool PageObject::HasEditingControl() const {
    const ControlBase* current = m_controls.CurrentControl();
    return current && current->IsEditing();
}

EFI_STATUS PageObject::Draw() {
    if (HasEditingControl()) {
        return m_controls.Draw();
    }
    DrawPageBackdrop();
    m_title.Draw();
    m_menu->Draw();
    // Drawing the controls may move the focus, which decides the help.
    m_controls.Draw();
    UpdateHelpFrame();
    m_help.Draw();
    m_legend.Draw();
    m_bottomLine.Draw();
    return EFI_SUCCESS;
}

void PageObject::UpdateHelpFrame() {
    const ControlBase* current = m_controls.CurrentControl();
    if (current && current->Record().Help != 0) {
        m_help.SetText(current->Record().HiiHandle, current->Record().Help);
    } else {
        m_help.SetText(ENGINE_PACKAGE, STRING_EMPTY);
    }
}

EFI_STATUS PageObject::HandleAction(ActionObject& action) {
    EFI_STATUS status = OfferToFrames(action);
    if (EFI_ERROR(status) && IsPageModal(m_record.PageId)) {
        if (action.IsKey()) {
            action.ClearAction();
        }
    } else if (EFI_ERROR(status) && action.Code() == ACTION_ESCAPE && GoBack()) {
        status = EFI_SUCCESS;
    }

    if (!EFI_ERROR(status)) {
        gSetupApplication->History().PushPageHistory(m_record.PageId, gSetupApplication->CurrentPageIndex());
    }
    if (!HasEditingControl() && ApplyPackageChanges()) {
        gSetupApplication->RequestReload();
    }
    return status;
}

EFI_STATUS PageObject::OfferToFrames(ActionObject& action) {
    if (m_controls.HandleAction(action) == EFI_SUCCESS) {
        return EFI_SUCCESS;
    }
    // An open popup or a half-typed value holds the user to its control.
    if (!action.IsKey() || HasEditingControl()) {
        return EFI_UNSUPPORTED;
    }
    const ActionCode code = action.Code();
    if ((code != ACTION_NONE || gSetupApplication->MatchesHotKeyTable(action.Key())) && RefusesToBeLeft()) {
        action.ClearAction();
        return EFI_UNSUPPORTED;
    }
    if (m_controls.Navigate(code) == EFI_SUCCESS) {
        return EFI_SUCCESS;
    }
    m_help.HandleAction(action);
    return m_menu->HandleAction(action);
}

// An INCONSISTENT_IF holds, and its message has been shown.
bool PageObject::RefusesToBeLeft() const {
    const SETUP_PAGE_RECORD* record = FindPageRecord(m_record.PageId);
    return record && CheckInconsistentConditions(*record);
}

bool PageObject::GoBack() {
    const std::optional<uint16_t> predecessor = gSetupApplication->History().FindPageHistoryEntry(m_record.PageId);
    if (IsTopLevel()) {
        return predecessor && gSetupApplication->GoToPage(*predecessor, PageChange::ByReference);
    }
    if (m_record.ParentPageId == m_record.PageId) {
        return false;
    }
    if (!RefusesToBeLeft()) {
        m_controls.ScrollToTop();
        gSetupApplication->GoToPage(predecessor.value_or(m_record.ParentPageId), PageChange::ByReference);
    }
    return true;
}

void PageObject::FocusQuestion(uint16_t questionId) {
    const std::optional<uint32_t> position = FindControlByQuestionId(m_record.PageId, questionId);
    if (!position) {
        return;
    }
    // The frame has left out the records that no control shows, so the position is not its index.
    const auto* opcode = FindPageRecord(m_record.PageId)->Controls[*position]->Opcode;
    for (size_t index = 0; index < m_controls.Controls().size(); index++) {
        if (m_controls.Controls()[index]->Record().Opcode == opcode) {
            m_controls.FocusFrameControl(index);
        }
    }
}
