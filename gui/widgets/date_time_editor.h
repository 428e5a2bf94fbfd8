#pragma once

#include "gui/view/box_layout.h"
#include "gui/widgets/push_button.h"
#include "gui/widgets/text_widget.h"

// The int32_t value of an editor's WIDGET_EVENT_TICK.
enum : int32_t {
    EDIT_MODE_ENTERED = 3001,
    EDIT_MODE_LEFT = 3002,
};

// Shows its value, an EFI_TIME, as one line. Enter exchanges that line for a panel with three spin fields, "Set" and
// "Cancel". Both buttons report WIDGET_EVENT_CLICK, but only "Set" passes the new value with it.
class CDateTimeEditor : public CTextWidget {
public:
    static constexpr size_t FIELD_COUNT = 3;
    using FieldValues = std::array<uint32_t, FIELD_COUNT>;

    bool IsOpen() const { return m_open; }
    std::u16string_view GetFieldText(size_t field) const { return m_fields[field]->GetText(); }

    void ApplyProperties(PropertyList properties) override;
    void SetValue(TypedValue value) override;
    void UpdateLook() override;
    void OnClickOutside(const MouseEvent& event) override;
    void OnClick(const MouseEvent&) override {}
    void OnMouseEnter(const MouseEvent&) override {}
    void OnMouseLeave(const MouseEvent&) override {}
    bool HandleKey(uint32_t action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    struct FieldRange {
        uint32_t first;
        uint32_t last;
    };

    CDateTimeEditor(CView& parent, Color textColor);

    virtual FieldValues ReadFields(const EFI_TIME& time) const = 0;
    virtual void WriteFields(const FieldValues& values, EFI_TIME& time) const = 0;
    virtual FieldRange GetFieldRange(size_t field, const FieldValues& values) const = 0;
    virtual std::u16string FormatField(size_t field, uint32_t value) const = 0;

private:
    CPushButton& CreateButton(std::function<void()> onClick);
    void ApplyPanelProperty(const PROPERTY_LIST_ENTRY& property);
    void StyleTextButton(CPushButton& button);
    std::array<CView*, FIELD_COUNT> GetFieldViews() const;

    void OpenEditPanel();
    void CloseEditPanel();
    void ShowPanel(bool shown);
    bool HandleArrowKey(uint32_t action);
    void SelectField(size_t field);
    void StepField(size_t field, bool up);
    void Confirm();
    void Cancel();

    CView& m_panel;
    CBoxLayout& m_panelLayout;
    std::array<CPushButton*, FIELD_COUNT> m_upButtons{};
    std::array<CTextElement*, FIELD_COUNT> m_fields{};
    std::array<CPushButton*, FIELD_COUNT> m_downButtons{};
    CPushButton* m_setButton = nullptr;
    CPushButton* m_cancelButton = nullptr;
    FieldValues m_values{};
    size_t m_selectedField = 0;
    int32_t m_appliedHeight = -1;
    // The height that the properties give the closed editor; its text never makes it lower.
    int32_t m_closedHeight = 0;
    bool m_open = false;
};
