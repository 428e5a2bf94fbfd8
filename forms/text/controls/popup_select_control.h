#pragma once

#include "forms/text/controls/question_control.h"
#include "forms/text/popups/list_box_object.h"

// A ONE_OF or CHECKBOX question. Enter opens the list of its options; "+" and "-" step through them.
class PopupSelectControl : public QuestionControl {
public:
    EFI_STATUS Initialize(const SETUP_CONTROL_RECORD& record) override;
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(ActionObject& action) override;
    size_t GetControlHeight() override;

protected:
    // Which options there are may depend on other questions, so they are read for every draw.
    virtual EFI_STATUS LoadOptions();
    virtual void DrawValue(uint8_t attribute);
    virtual EFI_STATUS HandleClosedAction(ActionObject& action);
    virtual EFI_STATUS HandlePopupAction(ActionObject& action);

    size_t OptionCount() const { return m_options.Options.size(); }
    PoolString GetOptionText(size_t index) const;
    void DrawBracketedOption(size_t index, size_t row, uint8_t attribute) const;
    void OpenPopup();
    void ClosePopup();

    OPTION_LIST m_options;
    size_t m_current = 0;
    std::unique_ptr<ListBoxObject> m_popup;

private:
    std::optional<size_t> FindOption(uint64_t value) const;
    void FindCurrentOption();
    bool SelectAndStore(std::optional<size_t> index);
    PoolString GetBracketedText() const;
    void Step(bool up);
    void WriteOneOfValue();
    void MoveOrderEntry(bool up);

    bool m_valueIsStray = false; // the cached value is none of the options
};
