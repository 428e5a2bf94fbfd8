// The text-mode forms browser. Setup itself runs in the graphical front end, so nothing in the driver starts it.
// A loop that does, creates gSetupApplication, initialises it and then repeats until an exit is requested:
// Draw, FlushScreen, and HandleAction for whatever Action().NextAction() brings.
#pragma once

#include "forms/text/browser/page_history.h"
#include "forms/text/browser/page_object.h"
#include "forms/text/hot_key_table.h"

enum class PageChange { None, FromMenu, ByReference };

class ApplicationObject : public ObjectBase {
public:
    // Makes a page object for every page in use, in the layout that ApplySetupLayoutMetrics chose.
    EFI_STATUS Initialize(std::span<const HOT_KEY_ENTRY> hotKeys = GetHotKeyTable());

    // Draws the current page.
    EFI_STATUS Draw() override;

    // Offers the action to the current page, then to the hot keys and the hot clicks.
    EFI_STATUS HandleAction(ActionObject& action) override;

    ActionObject& Action() { return m_action; }
    PageHistory& History() { return m_history; }

    uint32_t CurrentPageIndex() const { return m_currentPage; }
    PageObject* CurrentPage() const { return FindPage(m_currentPage); }

    // False, and nothing changes, when the page is not in use.
    bool GoToPage(uint32_t pageIndex, PageChange change);

    // How the current page was reached, until it has been drawn.
    PageChange PendingPageChange() const { return m_pageChange; }

    // The next Draw starts from a cleared console.
    void RequestRedraw() { m_redrawRequested = true; }

    // The forms have changed. The pages are made anew once none of them is at work.
    void RequestReload() { m_reloadRequested = true; }

    void SetExitRequest(bool exit) { m_exitRequested = exit; }
    bool IsExitRequested() const { return m_exitRequested; }

    bool MatchesHotKeyTable(const KEY_CODE_RECORD& key) const { return FindHotKey(key) != nullptr; }

private:
    PageObject* FindPage(uint32_t index) const { return index < m_pages.size() ? m_pages[index].get() : nullptr; }
    EFI_STATUS AddPage(const SETUP_PAGE_RECORD& record);
    EFI_STATUS CreatePages();
    void ReloadPages();
    const HOT_KEY_ENTRY* FindHotKey(const KEY_CODE_RECORD& key) const;
    EFI_STATUS HandleHotKey(ActionObject& action) const;

    ActionObject m_action;
    PageHistory m_history;
    PoolArray<std::unique_ptr<PageObject>> m_pages; // by page index; null for a page that is not in use
    std::span<const HOT_KEY_ENTRY> m_hotKeys;
    uint32_t m_currentPage = 0;
    PageChange m_pageChange = PageChange::None;
    bool m_redrawRequested = true;
    bool m_reloadRequested = false;
    bool m_exitRequested = false;
};

extern std::unique_ptr<ApplicationObject> gSetupApplication;

// The control on the application's current page that shows the same question; null when there is none.
ControlBase* FindPageControlByQuestion(const SETUP_CONTROL_RECORD& question);
