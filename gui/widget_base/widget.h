#pragma once

#include "gui/text/fonts.h"
#include "gui/widget_base/look.h"
#include "gui/widget_base/properties.h"
#include "gui/widget_base/typed_data.h"
#include "gui/widget_base/widget_base.h"
#include "gui/widget_base/widget_event.h"

class CTextElement;

enum WidgetState : uint8_t {
    WIDGET_STATE_NORMAL = 0,
    WIDGET_STATE_DISABLED = 1,
    WIDGET_STATE_HIDDEN = 2,
};

enum : int32_t {
    ORIENTATION_UNSET = -1,
    ORIENTATION_VERTICAL = 0,
    ORIENTATION_HORIZONTAL = 1,
};

// Stored for the container classes as the properties gave them, in design units.
struct ContainerParameters {
    int32_t orientation = ORIENTATION_UNSET;
    int32_t extraLength = 0;
    Point boxMargin;
    Point boxSpacing;
    int32_t listStart = 0;
    int32_t listSpacing = 0;
};

enum class ScrollAxis { Vertical, Horizontal };
// The edge of the viewport that a child is brought to: top or left, bottom or right.
enum class ScrollEdge { Leading, Trailing };

// The view that took the focus last. A container that handles GUI_MSG_CHILD_FOCUS_IN reads it and stores its own view
// before passing the message on, so that every level sees its direct child.
extern WeakRef<CView> gFocusedView;

// Base of every control and container: state, looks, value, and the line to its owner.
class CWidget : public CWidgetBase {
public:
    explicit CWidget(CView& parent);

    CWidget* AsWidget() final { return this; }

    // Subclasses call this first and then walk the list again for their own codes.
    virtual void ApplyProperties(PropertyList properties);
    // Where child widgets are made; null for a widget that takes none.
    virtual CView* GetContentView() { return nullptr; }
    // Performs the widget's action.
    virtual void Activate() {}
    // Gives the frame the border and fill colours of the present look.
    virtual void UpdateLook();

    // Shows or hides the view and makes it active in the normal state. It does not update the look.
    virtual void SetState(WidgetState state);
    WidgetState GetState() const { return m_state; }
    bool IsEnabled() const { return m_state == WIDGET_STATE_NORMAL; }

    virtual void SetDisplayStyle(DisplayStyle style) { m_displayStyle = style; }
    virtual void SetDataStyle(DataStyle style) { m_dataStyle = style; }
    virtual void SetValue(TypedValue value) { m_value = std::move(value); }
    virtual void SetData(TypedData data) { m_data = std::move(data); }
    DisplayStyle GetDisplayStyle() const { return m_displayStyle; }
    DataStyle GetDataStyle() const { return m_dataStyle; }
    const TypedValue& GetValue() const { return m_value; }
    const TypedData& GetData() const { return m_data; }

    // The context is handed to the callback. Null and all ones both mean that there is no owner.
    void SetOwnerContext(void* context) { m_ownerContext = context; }
    void* GetOwnerContext() const { return m_ownerContext; }
    bool HasOwner() const;
    void SetCallback(WIDGET_CALLBACK callback) { m_callback = std::move(callback); }
    bool HasCallback() const { return static_cast<bool>(m_callback); }

    void SetFocusable(bool focusable) { GetView().SetFocusable(focusable); }
    // Enters a focusable view into the focus order, enabled in the normal state only.
    void RegisterFocus();

    bool IsHovered() const { return m_hovered; }
    bool IsFocused() const { return m_focused; }
    // The view carries the hot mark.
    bool IsSelected() const { return m_selected; }
    // Shows the disabled look while the state stays normal, in the widgets that support it.
    bool IsLookDisabled() const { return m_lookDisabled; }
    void SetLookDisabled(bool disabled) { m_lookDisabled = disabled; }

    // From the state and the hover and focus flags: disabled, hover and focused, hover, focused, normal.
    Look GetLook() const;
    LookStyle& Style(Look look) { return m_styles[static_cast<size_t>(look)]; }
    const LookStyle& Style(Look look) const { return m_styles[static_cast<size_t>(look)]; }
    Color GetSelectedTextColor() const { return m_selectedTextColor; }
    // Picture `id` of an image set, or with id 0 the firmware file of that GUID.
    void SetImage(const EFI_GUID& source, uint16_t id);
    void SetFocusedImage(const EFI_GUID& source, uint16_t id);
    void SetHoverImage(const EFI_GUID& source, uint16_t id);

    // As the properties gave it: possibly no id, and size 0 for the widget's default.
    const TextFont& GetFont() const { return m_font; }
    void SetFontGuid(const EFI_GUID& id) { m_font.id = id; }
    void SetFontSize(int32_t size) { m_font.size = size; }
    Alignment GetTextAlignment() const { return m_textAlignment; }
    const ContainerParameters& GetContainerParameters() const { return m_container; }

    void OnMouseEnter(const MouseEvent& event) override;
    void OnMouseLeave(const MouseEvent& event) override;
    // Posts the navigation keys to the container as GUI_MSG_KEY messages.
    bool HandleKey(uint32_t action) override;
    void OnSetFocus() override;
    void OnKillFocus() override;
    // Passes the focus messages up and drops the rest.
    void OnMessage(GuiMessage message) override;
    void StoreHotFlag() override { m_selected = GetView().Hot(); }
    void OnRemoved() override;

protected:
    // Calls the callback if there is one and the widget has not been removed. Returns the event's `handled`.
    bool InvokeCallback(uint32_t code, TypedValue value = {});
    // The same, for a widget that reads what the owner has left in the event.
    bool InvokeCallback(WidgetEvent& event);
    // The usual conditions for a report: a callback, an owner and a focusable view.
    bool CanReport() const;
    // `InvokeCallback` under the usual conditions.
    void Report(uint32_t code, TypedValue value = {});

    // Bodies for the overrides of widgets whose look follows pointer, focus and state.
    void OnMouseEnterAndLook(const MouseEvent& event);
    void OnMouseLeaveAndLook(const MouseEvent& event);
    void OnSetFocusAndLook();
    void OnKillFocusAndLook();
    void SetStateAndLook(WidgetState state);
    void StoreHotFlagAndLook();
    bool HandleKeyWithActivate(uint32_t action);

    void SetHovered(bool hovered) { m_hovered = hovered; }
    void SetFocused(bool focused) { m_focused = focused; }
    // Hands the font id and the font size, where the properties gave them, to a text element.
    void ApplyFontTo(CTextElement& text) const;

    // The last key that the application read.
    static char16_t GetKeyChar();
    static uint16_t GetKeyScanCode();

    static CView* FocusNavigate(FocusTarget target);
    static void FocusReorder(std::span<CView* const> views);
    static void FocusInsertAfter(CView& anchor, std::span<CView* const> views);
    static void FocusRemove(CView& anchor, std::span<CView* const> views);

    // Moves `content` so that `child` stands `margin` inside an edge of `viewport`: within 100 ms, or (vertically) now.
    void ScrollChildIntoView(CView& content, const CView& child, const CView& viewport, int32_t margin, ScrollAxis axis,
                             ScrollEdge edge);
    void ScrollChildIntoViewNow(CView& content, const CView& child, const CView& viewport, int32_t margin,
                                ScrollEdge edge);

private:
    void ApplyOwnProperty(const PROPERTY_LIST_ENTRY& property);
    void OnAnimationStep(double progress);
    void GiveBackArrow();

    WidgetState m_state = WIDGET_STATE_NORMAL;
    bool m_hovered = false;
    bool m_showsHand = false; // the pointer took the hand shape on entering this widget
    bool m_focused = false;
    bool m_selected = false;
    bool m_lookDisabled = false;

    void* m_ownerContext = nullptr;
    WIDGET_CALLBACK m_callback;
    DisplayStyle m_displayStyle = DISPLAY_STYLE_NONE;
    DataStyle m_dataStyle = DATA_STYLE_NONE;
    TypedValue m_value;
    TypedData m_data;

    std::array<LookStyle, LOOK_COUNT> m_styles;
    Color m_selectedTextColor = 0;
    TextFont m_font;
    Alignment m_textAlignment = ALIGN_START;
    ContainerParameters m_container;

    CAnimation m_scrollAnimation;
    WeakRef<CView> m_scrolledView;
    Point m_scrollStart;
    Point m_scrollEnd;
};
