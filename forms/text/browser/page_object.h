#pragma once

#include "core/setup_data/records.h"
#include "forms/text/browser/frame_object.h"
#include "forms/text/controls/memo_control.h"

// One form on the whole screen: title, menu, controls, help, key legend and bottom line.
class PageObject : public ObjectBase {
public:
    EFI_STATUS Initialize(const SETUP_PAGE_RECORD& record);
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;

    // Goes back to where the user came from, or else to the parent page. False when there is no such page.
    bool GoBack();
    bool IsTopLevel() const { return m_record.ParentPageId == 0; }

    void FocusQuestion(uint16_t questionId);
    bool HasEditingControl() const;
    FrameObject& ControlsFrame() { return m_controls; }

private:
    EFI_STATUS SetUpFrameContent(const FRAME_LAYOUT_ENTRY& layout, const SETUP_PAGE_RECORD& record);
    EFI_STATUS PopulateControlsFrame(const SETUP_PAGE_RECORD& record);
    EFI_STATUS AddMenu(const FRAME_LAYOUT_ENTRY& layout);
    void UpdateHelpFrame();
    EFI_STATUS OfferToFrames(ActionObject& action);
    bool RefusesToBeLeft() const;

    SETUP_PAGE_HEAD m_record{};
    FrameObject m_controls;
    std::unique_ptr<ControlBase> m_menu;
    MemoControl m_title;
    MemoControl m_help;
    MemoControl m_legend;
    MemoControl m_bottomLine;
};
