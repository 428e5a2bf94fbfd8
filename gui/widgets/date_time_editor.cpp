#include "gui/widgets/date_time_editor.h"

#include "core/strings/hii_strings.h"
#include "core/text/key_map.h"
#include "gui/app/application.h"
#include "gui/containers/pane_sizing.h"
#include "gui/widgets/picture_codes.h"
#include "gui/widgets/widget_defaults.h"
#include "platform/text.h"
#include "resources/strings/widgets.h"

namespace {

constexpr int32_t SET_LABEL_X = 30;
constexpr int32_t CANCEL_LABEL_X = 15;

struct ButtonCodes {
    PictureCodes normal;
    PictureCodes hover;
    PictureCodes focused;
};

constexpr ButtonCodes UP_CODES = {
    {PROP_EDITOR_UP_FILE, PROP_EDITOR_UP_SET, PROP_EDITOR_UP_ID},
    {PROP_EDITOR_UP_FILE_HOVER, PROP_EDITOR_UP_SET_HOVER, PROP_EDITOR_UP_ID_HOVER},
    {PROP_EDITOR_UP_FILE_FOCUSED, PROP_EDITOR_UP_SET_FOCUSED, PROP_EDITOR_UP_ID_FOCUSED},
};
constexpr ButtonCodes DOWN_CODES = {
    {PROP_EDITOR_DOWN_FILE, PROP_EDITOR_DOWN_SET, PROP_EDITOR_DOWN_ID},
    {PROP_EDITOR_DOWN_FILE_HOVER, PROP_EDITOR_DOWN_SET_HOVER, PROP_EDITOR_DOWN_ID_HOVER},
    {PROP_EDITOR_DOWN_FILE_FOCUSED, PROP_EDITOR_DOWN_SET_FOCUSED, PROP_EDITOR_DOWN_ID_FOCUSED},
};
constexpr ButtonCodes CONFIRM_CODES = {
    {PROP_EDITOR_CONFIRM_FILE, PROP_EDITOR_CONFIRM_SET, PROP_EDITOR_CONFIRM_ID},
    {PROP_EDITOR_CONFIRM_FILE_HOVER, PROP_EDITOR_CONFIRM_SET_HOVER, PROP_EDITOR_CONFIRM_ID_HOVER},
    {PROP_EDITOR_CONFIRM_FILE_FOCUSED, PROP_EDITOR_CONFIRM_SET_FOCUSED, PROP_EDITOR_CONFIRM_ID_FOCUSED},
};
constexpr ButtonCodes CANCEL_CODES = {
    {PROP_EDITOR_CANCEL_FILE, PROP_EDITOR_CANCEL_SET, PROP_EDITOR_CANCEL_ID},
    {PROP_EDITOR_CANCEL_FILE_HOVER, PROP_EDITOR_CANCEL_SET_HOVER, PROP_EDITOR_CANCEL_ID_HOVER},
    {PROP_EDITOR_CANCEL_FILE_FOCUSED, PROP_EDITOR_CANCEL_SET_FOCUSED, PROP_EDITOR_CANCEL_ID_FOCUSED},
};

void ApplyButtonCodes(CPushButton& button, const PROPERTY_LIST_ENTRY& property, const ButtonCodes& codes) {
    ApplyPictureCode(button.Style(Look::Normal).image, property, codes.normal);
    ApplyPictureCode(button.Style(Look::Hover).image, property, codes.hover);
    ApplyPictureCode(button.Style(Look::Focused).image, property, codes.focused);
}

void LabelButton(CPushButton& button, std::u16string_view label, int32_t x) {
    button.SetText(label);
    button.GetTextView().SetX(x);
    button.GetTextView().SetVAlign(ALIGN_CENTER);
}

} // namespace

CDateTimeEditor::CDateTimeEditor(CView& parent, Color textColor)
    : CTextWidget(parent), m_panel(CView::Create(GetInnerView())), m_panelLayout(m_panel.CreateLayout<CBoxLayout>()) {
    KeepTextOnOneLine();
    GetTextElement().SetHorizontalAlign(ALIGN_CENTER);
    GetTextView().SetAutoHeight(true);
    // In the middle of a row that is taller than the text, as a label's text is.
    GetTextView().SetVAlign(ALIGN_CENTER);
    GetTextView().SetWidth(WIDGET_TEXT_WIDTH);
    GetTextView().SetForeColor(textColor);
    m_panel.SetVisible(false);

    // The panel's layout sets its children in this order, three to a row.
    for (size_t field = 0; field < FIELD_COUNT; ++field) {
        m_upButtons[field] = &CreateButton([this, field] { StepField(field, true); });
    }
    for (CTextElement*& text : m_fields) {
        text = &CreateObject<CTextElement>(m_panel);
        text->SetFontSize(ScaleY(WIDGET_FONT_SIZE));
        text->SetHorizontalAlign(ALIGN_CENTER);
        text->SetMultiLine(false);
        text->SetWordWrap(false);
        text->GetView().SetForeColor(WIDGET_DARK_GRAY);
    }
    for (size_t field = 0; field < FIELD_COUNT; ++field) {
        m_downButtons[field] = &CreateButton([this, field] { StepField(field, false); });
    }
    m_setButton = &CreateButton([this] { Confirm(); });
    m_cancelButton = &CreateButton([this] { Cancel(); });
}

CPushButton& CDateTimeEditor::CreateButton(std::function<void()> onClick) {
    auto& button = CreateObject<CPushButton>(m_panel);
    button.SetOwnerContext(this);
    button.SetCallback([onClick = std::move(onClick)](void*, WidgetEvent& event) {
        if (event.code == WIDGET_EVENT_CLICK) {
            onClick();
        }
    });
    return button;
}

void CDateTimeEditor::ApplyProperties(PropertyList properties) {
    CTextWidget::ApplyProperties(properties);
    ApplyTextInsets(properties);
    if (!m_open) {
        m_closedHeight = GetView().Height();
    }
    for (const PROPERTY_LIST_ENTRY& property : properties) {
        ApplyPanelProperty(property);
    }
    StyleTextButton(*m_setButton);
    StyleTextButton(*m_cancelButton);
    ApplyBackColor(GetTextView(), Style(Look::Normal).backColor);
    for (size_t field = 0; field < FIELD_COUNT; ++field) {
        CView& text = m_fields[field]->GetView();
        ApplyBackColor(text, Style(Look::Normal).backColor);
        m_upButtons[field]->GetView().SetSize(text.Width(), text.Height());
        m_downButtons[field]->GetView().SetSize(text.Width(), text.Height());
    }
    GetTextView().SetWidth(GetView().Width());

    ApplyBoxMetrics(m_panelLayout, GetContainerParameters());
    m_panel.RunLayout();
    LinkHeightToPane(*this, m_panel);
}

void CDateTimeEditor::ApplyPanelProperty(const PROPERTY_LIST_ENTRY& property) {
    for (size_t field = 0; field < FIELD_COUNT; ++field) {
        ApplyButtonCodes(*m_upButtons[field], property, UP_CODES);
        ApplyButtonCodes(*m_downButtons[field], property, DOWN_CODES);
        if (property.Code == PROP_EDITOR_FIELD_WIDTH) {
            m_fields[field]->GetView().SetWidth(property.Value.AsInt());
        } else if (property.Code == PROP_EDITOR_FIELD_HEIGHT) {
            m_fields[field]->GetView().SetHeight(property.Value.AsInt());
        }
    }
    ApplyButtonCodes(*m_setButton, property, CONFIRM_CODES);
    ApplyButtonCodes(*m_cancelButton, property, CANCEL_CODES);
}

// "Set" and "Cancel" take the editor's colours and font, and share the width of the three fields.
void CDateTimeEditor::StyleTextButton(CPushButton& button) {
    for (const Look look : {Look::Normal, Look::Focused, Look::Disabled, Look::Hover}) {
        button.Style(look).textColor = Style(look).textColor;
    }
    button.Style(Look::Normal).backColor = Style(Look::Normal).backColor;
    ApplyFontTo(button.GetTextElement());
    const CView& field = m_fields.front()->GetView();
    button.GetView().SetSize(field.Width() * static_cast<int32_t>(FIELD_COUNT) / 2, field.Height());
}

void CDateTimeEditor::SetValue(TypedValue value) {
    CWidget::SetValue(std::move(value));
    const std::u16string text = FormatTypedValue(GetValue(), GetDisplayStyle()).value_or(u"");
    if (!text.empty()) {
        GetTextElement().SetText(text);
    }
    if (GetValue().HasValue() && !m_open) {
        FitToText(text.empty(), m_closedHeight);
    }
}

void CDateTimeEditor::UpdateLook() {
    if (m_open) {
        return;
    }
    const Color color = Style(GetLook()).textColor;
    for (CView* view : GetFieldViews()) {
        ApplyForeColor(*view, color != 0 ? color : Style(Look::Normal).textColor);
    }
    ApplyForeColor(GetTextView(), color != 0 ? color : Style(Look::Normal).textColor);
}

void CDateTimeEditor::OnWidthChanged() {
    CTextWidget::OnWidthChanged();
    m_panel.SetWidth(GetInnerView().Width());
}

void CDateTimeEditor::OnHeightChanged() {
    if (m_open) {
        UpdatePaneHeight(*this, m_panel, m_panelLayout.GetContentHeight(), m_appliedHeight);
    } else {
        CTextWidget::OnHeightChanged();
    }
}

std::array<CView*, CDateTimeEditor::FIELD_COUNT> CDateTimeEditor::GetFieldViews() const {
    return {&m_fields[0]->GetView(), &m_fields[1]->GetView(), &m_fields[2]->GetView()};
}

void CDateTimeEditor::ShowPanel(bool shown) {
    m_open = shown;
    for (CView& part : m_panel.Children()) {
        if (CWidget* button = part.GetWidget()) {
            button->SetState(shown ? WIDGET_STATE_NORMAL : WIDGET_STATE_HIDDEN);
        }
    }
    m_panel.SetVisible(shown);
    GetTextView().SetVisible(!shown);
}

void CDateTimeEditor::OpenEditPanel() {
    UpdateLook();
    InvokeCallback(WIDGET_EVENT_TICK, TypedValue::From(int32_t{EDIT_MODE_ENTERED}));
    if (GetView().IsRetired()) {
        return;
    }
    ShowPanel(true);
    m_appliedHeight = -1;
    OnHeightChanged();
    if (GetView().AutoHeight()) {
        GetView().SetHeight(m_panel.Height());
    }

    m_values = ReadFields(GetValue().As<EFI_TIME>());
    for (size_t field = 0; field < FIELD_COUNT; ++field) {
        m_fields[field]->SetText(FormatField(field, m_values[field]));
    }
    LabelButton(*m_setButton, TextView(GetEngineString(STRING_EDITOR_SET)), SET_LABEL_X);
    LabelButton(*m_cancelButton, TextView(GetEngineString(STRING_EDITOR_CANCEL)), CANCEL_LABEL_X);
    FocusInsertAfter(GetView(), GetFieldViews());
    SelectField(0);
}

void CDateTimeEditor::CloseEditPanel() {
    if (GetView().IsRetired()) {
        return;
    }
    ShowPanel(false);
    CGuiApplication::GetInstance().SetFocus(&GetView());
    FocusRemove(GetView(), GetFieldViews());
    InvokeCallback(WIDGET_EVENT_TICK, TypedValue::From(int32_t{EDIT_MODE_LEFT}));
}

void CDateTimeEditor::SelectField(size_t selected) {
    m_selectedField = selected;
    for (size_t field = 0; field < FIELD_COUNT; ++field) {
        CView& view = m_fields[field]->GetView();
        view.SetDrawGlow(field == selected);
        ApplyForeColor(view, Style(field == selected ? Look::Focused : Look::Normal).textColor);
    }
    CGuiApplication::GetInstance().SetFocus(&m_fields[selected]->GetView());
}

void CDateTimeEditor::StepField(size_t field, bool up) {
    const FieldRange range = GetFieldRange(field, m_values);
    uint32_t& value = m_values[field];
    if (up) {
        value = value >= range.last ? range.first : value + 1;
    } else {
        value = value <= range.first ? range.last : value - 1;
    }
    m_fields[field]->SetText(FormatField(field, value));
}

void CDateTimeEditor::Confirm() {
    auto time = GetValue().As<EFI_TIME>();
    WriteFields(m_values, time);
    SetValue(TypedValue::From(time));
    InvokeCallback(WIDGET_EVENT_CLICK, GetValue());
    CloseEditPanel();
}

void CDateTimeEditor::Cancel() {
    InvokeCallback(WIDGET_EVENT_CLICK);
    CloseEditPanel();
}

bool CDateTimeEditor::HandleKey(uint32_t action) {
    if (!m_open) {
        if (action != ACTION_SELECT || !IsEnabled()) {
            return CWidget::HandleKey(action);
        }
        OpenEditPanel();
        return true;
    }
    switch (action) {
    case ACTION_LEFT:
    case ACTION_RIGHT:
    case ACTION_UP:
    case ACTION_DOWN:
        return HandleArrowKey(action);
    case ACTION_SELECT:
        Confirm();
        return true;
    case ACTION_ESCAPE:
        CloseEditPanel();
        return true;
    default:
        return false;
    }
}

// The arrows act on whatever part has the focus, which Tab or the pointer may have moved on from the selected field.
bool CDateTimeEditor::HandleArrowKey(uint32_t action) {
    const CView* focused = FocusNavigate(FocusTarget::Focused);
    if (!focused) {
        return false;
    }
    if (focused == &m_setButton->GetView() || focused == &m_cancelButton->GetView()) {
        CPushButton* other = focused == &m_setButton->GetView() ? m_cancelButton : m_setButton;
        CGuiApplication::GetInstance().SetFocus(&other->GetView());
        return true;
    }
    const std::array<CView*, FIELD_COUNT> fields = GetFieldViews();
    const auto found = std::find(fields.begin(), fields.end(), focused);
    const size_t field = found != fields.end() ? static_cast<size_t>(found - fields.begin()) : m_selectedField;
    switch (action) {
    case ACTION_LEFT:
        SelectField((field + FIELD_COUNT - 1) % FIELD_COUNT);
        break;
    case ACTION_RIGHT:
        SelectField((field + 1) % FIELD_COUNT);
        break;
    default:
        if (field != m_selectedField) {
            SelectField(field);
        }
        StepField(field, action == ACTION_UP);
        break;
    }
    return true;
}

void CDateTimeEditor::OnClickOutside(const MouseEvent& event) {
    const CView* hit = event.hitView;
    if (m_open && IsEnabled() && hit && hit != &GetView() && !hit->IsDescendantOf(GetView())) {
        CloseEditPanel();
    }
}
