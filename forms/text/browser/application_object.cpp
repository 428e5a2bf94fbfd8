#include "forms/text/browser/application_object.h"

#include "core/setup_data/setup_data.h"
#include "core/text/text_screen.h"
#include "forms/text/browser/hot_clicks.h"

std::unique_ptr<ApplicationObject> gSetupApplication;

EFI_STATUS ApplicationObject::Initialize(std::span<const HOT_KEY_ENTRY> hotKeys) {
    m_hotKeys = hotKeys;
    return GetPageCount() == 0 ? EFI_OUT_OF_RESOURCES : CreatePages();
}

EFI_STATUS ApplicationObject::CreatePages() {
    m_pages.Reset();
    for (const SETUP_PAGE_RECORD* record : gPageTable) {
        if (const EFI_STATUS status = AddPage(*record); EFI_ERROR(status)) {
            return status;
        }
    }
    return EFI_SUCCESS;
}

// A page that cannot be made is left out, and the others work without it.
EFI_STATUS ApplicationObject::AddPage(const SETUP_PAGE_RECORD& record) {
    auto page = record.HiiHandle && !record.IsBeingRemoved() ? CreateTextObject<PageObject>() : nullptr;
    if (page && EFI_ERROR(page->Initialize(record))) {
        page.reset();
    }
    return m_pages.Append(std::move(page)) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

// Controls point into the forms packages, so none of them may outlive a change of those.
void ApplicationObject::ReloadPages() {
    m_reloadRequested = false;
    const std::optional<size_t> focus = CurrentPage() ? CurrentPage()->ControlsFrame().CurrentIndex() : std::nullopt;
    CreatePages();
    if (!CurrentPage()) {
        m_history.Clear();
        m_currentPage = 0;
    } else if (focus) {
        CurrentPage()->ControlsFrame().FocusFrameControl(*focus);
    }
}

bool ApplicationObject::GoToPage(uint32_t pageIndex, PageChange change) {
    if (!FindPage(pageIndex)) {
        return false;
    }
    m_currentPage = pageIndex;
    m_pageChange = change;
    return true;
}

EFI_STATUS ApplicationObject::Draw() {
    PageObject* page = CurrentPage();
    if (!page) {
        return EFI_NOT_FOUND;
    }
    // During an edit only its control is drawn, which would leave the rest of a cleared screen empty.
    if (m_redrawRequested && !page->HasEditingControl()) {
        ClearScreen();
        m_redrawRequested = false;
    }
    m_pageChange = PageChange::None;
    return page->Draw();
}

EFI_STATUS ApplicationObject::HandleAction(ActionObject& action) {
    EFI_STATUS status = CurrentPage() ? CurrentPage()->HandleAction(action) : EFI_UNSUPPORTED;
    if (m_reloadRequested) {
        ReloadPages();
    }
    if (EFI_ERROR(status)) {
        status = action.IsMouse() ? HandleHotClick(*this, action) : HandleHotKey(action);
    }
    return action.IsSilentKey() ? EFI_SUCCESS : status;
}

const HOT_KEY_ENTRY* ApplicationObject::FindHotKey(const KEY_CODE_RECORD& key) const {
    for (const HOT_KEY_ENTRY& entry : m_hotKeys) {
        if (KeyMatches(key, {entry.ScanCode, entry.UnicodeChar, entry.KeyShiftState})) {
            return &entry;
        }
    }
    return nullptr;
}

EFI_STATUS ApplicationObject::HandleHotKey(ActionObject& action) const {
    const HOT_KEY_ENTRY* hotKey = action.IsKey() ? FindHotKey(action.Key()) : nullptr;
    if (!hotKey) {
        return EFI_UNSUPPORTED;
    }
    if (hotKey->Handler) {
        hotKey->Handler();
    }
    action.ClearAction();
    return EFI_SUCCESS;
}

ControlBase* FindPageControlByQuestion(const SETUP_CONTROL_RECORD& question) {
    PageObject* page = gSetupApplication ? gSetupApplication->CurrentPage() : nullptr;
    if (!page) {
        return nullptr;
    }
    for (const auto& control : page->ControlsFrame().Controls()) {
        const SETUP_CONTROL_RECORD& record = control->Record();
        if (record.Type == question.Type && record.HiiHandle == question.HiiHandle &&
            record.QuestionId == question.QuestionId) {
            return control.get();
        }
    }
    return nullptr;
}
