#pragma once

#include "gui/text/text_layout.h"
#include "gui/view/view.h"

// Draws one text in its view's ForeColor, with a glow behind it when the view has DrawGlow. Every setter repaints, but
// only `SetText` fits a view that sizes itself.
class CTextElement final : public CUIObject {
public:
    static constexpr CLASS_TAG TAG = u"CTextElement";

    explicit CTextElement(CView& parent) : CUIObject(parent) { SetClassTag(TAG); }

    // Keeps its own copy. The text may hold colour escapes.
    void SetText(std::u16string_view text);
    std::u16string_view GetText() const { return m_text; }

    const TextFont& GetFont() const { return m_font; }
    void SetFontId(const EFI_GUID& id);
    void SetFontSize(int32_t size);
    void SetHorizontalAlign(Alignment alignment);
    void SetVerticalAlign(Alignment alignment);
    void SetMultiLine(bool multiLine);
    // Off, lines break at any character.
    void SetWordWrap(bool wordWrap);
    void SetLineSpacing(float multiplier, float addend);
    void SetMargins(int32_t x, int32_t y);
    void SetLeftIndent(int32_t indent);
    // The right inset: pixels taken off the width of the text box.
    void SetWidthReduction(int32_t reduction);
    void SetGlow(Color color, int32_t size);
    // Blurs the text itself; radius 0 leaves it sharp.
    void SetBlurRadius(int32_t radius);
    void SetCaretShown(bool shown);
    void SetCaretIndex(size_t index);

    // The layout of the present text in the present view, for editors: line count, lines and caret lookups.
    const CTextLayout& GetLayout();

    void OnPaint(SkCanvas& canvas) override;

private:
    template <typename T>
    void Change(T& property, const T& value);
    LineMode GetLineMode() const;
    TextBox MakeBox(int32_t width, int32_t height) const;
    void LoadLayout(CTextLayout& layout, LineMode mode, const TextBox& box) const;
    TextBox AlignVertically(TextBox box, float textHeight) const;
    void ArrangeLayout();
    float FindInkShift(float left, int32_t width, int32_t textWidth) const;
    void FitView();
    void PaintGlow(SkCanvas& canvas) const;
    void PaintEmptyCaret(SkCanvas& canvas, const SkPaint& paint);

    std::u16string m_text;
    TextFont m_font{.id = std::nullopt, .size = 18};
    Point m_margin;
    Alignment m_horizontalAlign = ALIGN_START;
    Alignment m_verticalAlign = ALIGN_CENTER;
    float m_spacingMultiplier = 1.0f;
    float m_spacingAddend = 4.0f;
    int32_t m_leftIndent = 0;
    int32_t m_widthReduction = 0;
    int32_t m_blurRadius = 0;
    // How far the last arrangement moved the text to keep its ink inside the view.
    float m_inkShift = 0;
    int32_t m_glowSize = 4;
    Color m_glowColor = 0xFF000000;
    size_t m_caretIndex = 0;
    bool m_caretShown = false;
    bool m_multiLine = true;
    bool m_wordWrap = true;
    CTextLayout m_layout;
};
