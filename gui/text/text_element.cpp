/*
 * Keeps a view's text with its properties, and arranges, fits and paints it. The setters store a
 * value and invalidate the view; ArrangeLayout puts the values to use, and both GetLayout and the
 * painting of text run it first. Of the setters here only SetText refits the view, with the font,
 * margins and spacing of that moment. The glow has a layout of its own but takes over the ink
 * shift that ArrangeLayout stores.
 */
#include "gui/text/text_element.h"

#include "gui/base/drawing.h"

#include "SkCanvas.h"
#include "SkMaskFilter.h"

#include <algorithm>

namespace {

// Room below the last line of a fitted view.
constexpr int32_t FITTED_EXTRA_HEIGHT = 4;

// The glow's blur radius and offset are this much less than its size.
constexpr int32_t GLOW_CLEARANCE = 2;

} // namespace

// Does not compare, so setting the same value again repaints as well.
template <typename T>
void CTextElement::Change(T& property, const T& value) {
    property = value;
    GetView().Invalidate();
}

void CTextElement::SetText(std::u16string_view text) {
    // Only going from empty to empty is skipped; clearing a text refits and repaints the view.
    if (text.empty() && m_text.empty()) {
        return;
    }
    m_text = text;
    GetView().SetHasContent(true);
    // Has to follow the assignment, since it measures the stored text.
    FitView();
    GetView().Invalidate();
}

void CTextElement::SetFontId(const EFI_GUID& id) {
    Change(m_font.id, std::optional(id));
}

void CTextElement::SetFontSize(int32_t size) {
    Change(m_font.size, size);
}

void CTextElement::SetHorizontalAlign(Alignment alignment) {
    Change(m_horizontalAlign, alignment);
}

void CTextElement::SetVerticalAlign(Alignment alignment) {
    Change(m_verticalAlign, alignment);
}

void CTextElement::SetMultiLine(bool multiLine) {
    Change(m_multiLine, multiLine);
}

void CTextElement::SetWordWrap(bool wordWrap) {
    Change(m_wordWrap, wordWrap);
}

void CTextElement::SetLineSpacing(float multiplier, float addend) {
    Change(m_spacingMultiplier, multiplier);
    Change(m_spacingAddend, addend);
}

void CTextElement::SetMargins(int32_t x, int32_t y) {
    Change(m_margin, Point{x, y});
}

void CTextElement::SetLeftIndent(int32_t indent) {
    Change(m_leftIndent, indent);
}

void CTextElement::SetWidthReduction(int32_t reduction) {
    Change(m_widthReduction, reduction);
}

void CTextElement::SetGlow(Color color, int32_t size) {
    Change(m_glowColor, color);
    Change(m_glowSize, size);
}

void CTextElement::SetBlurRadius(int32_t radius) {
    Change(m_blurRadius, radius);
}

void CTextElement::SetCaretShown(bool shown) {
    // The caret is painted even without text, so showing it is enough to give the view content.
    GetView().SetHasContent(true);
    Change(m_caretShown, shown);
}

void CTextElement::SetCaretIndex(size_t index) {
    Change(m_caretIndex, index);
}

const CTextLayout& CTextElement::GetLayout() {
    // Arranged anew on each call, because properties may have changed since the last paint. The
    // caller gets the member itself, which the next paint arranges again.
    ArrangeLayout();
    m_layout.RecordLines();
    return m_layout;
}

LineMode CTextElement::GetLineMode() const {
    if (m_multiLine) {
        return m_wordWrap ? LineMode::LinesByWords : LineMode::LinesByChars;
    }
    return m_wordWrap ? LineMode::FirstLineByWords : LineMode::FirstLineByChars;
}

// The text box within an area of this size.
TextBox CTextElement::MakeBox(int32_t width, int32_t height) const {
    // The indent shifts the box and does not narrow it. A width of 200 with a margin of 10 and an
    // indent of 5 gives a box from 15 to 195, still 180 wide.
    const int32_t left = m_margin.x + m_leftIndent;
    return {static_cast<float>(left), static_cast<float>(m_margin.y),
            static_cast<float>(left + width - 2 * m_margin.x - m_widthReduction),
            static_cast<float>(height - m_margin.y)};
}

// Shared by painting, fitting and the glow, so that they differ only in mode and box.
void CTextElement::LoadLayout(CTextLayout& layout, LineMode mode, const TextBox& box) const {
    layout.SetText(m_text, m_font);
    layout.SetSpacing(m_spacingMultiplier, m_spacingAddend);
    layout.SetMode(mode);
    layout.SetBox(box);
    layout.SetCaret(m_caretShown ? std::optional(m_caretIndex) : std::nullopt);
}

TextBox CTextElement::AlignVertically(TextBox box, float textHeight) const {
    if (m_verticalAlign == ALIGN_CENTER) {
        // Only the top moves. In a box from 10 to 110, a text 40 high starts at 40; one higher
        // than the box starts above it.
        box.top += (box.Height() - textHeight) / 2;
    } else if (m_verticalAlign == ALIGN_END) {
        box.top = box.bottom - textHeight;
    }
    return box;
}

void CTextElement::ArrangeLayout() {
    const int32_t width = GetView().Width();
    TextBox box = MakeBox(width, GetView().Height());
    // The box is set twice: lines break within this first one, and only then is the text height
    // known that the vertical alignment needs.
    LoadLayout(m_layout, GetLineMode(), box);
    m_layout.SetVisibleArea(static_cast<float>(width), static_cast<float>(GetView().Height()));
    box = AlignVertically(box, m_layout.GetTextHeight());

    // Horizontal alignment measures the text as if it were one line.
    const int32_t textWidth = MeasureTextWidth(m_layout.GetPlainText(), m_font);
    if (m_horizontalAlign == ALIGN_CENTER || m_horizontalAlign == ALIGN_END) {
        const int32_t halfWidth = width / 2;
        // Measured from the full view width, without margins or indent: in 200 pixels, a text of
        // 60 starts at 70 when centred and at 140 at the end.
        box.left = m_horizontalAlign == ALIGN_END ? static_cast<float>(width - textWidth)
                                                  : static_cast<float>(halfWidth) - static_cast<float>(textWidth) / 2;
    }
    m_inkShift = FindInkShift(box.left, width, textWidth);
    box.left += m_inkShift;
    // Both edges move together, which keeps the width at which lines break.
    box.right += m_inkShift;
    m_layout.SetBox(box);
}

// Ink may reach out of the text's width: a J's hook starts left of the J. When the view has room for all of the ink,
// the text moves just so far that none of it is cut; its lines break as before.
float CTextElement::FindInkShift(float left, int32_t width, int32_t textWidth) const {
    const InkOverhang overhang = MeasureInkOverhang(m_layout.GetPlainText(), m_font);
    const auto first = static_cast<float>(overhang.left);
    const auto last = static_cast<float>(width - textWidth - overhang.right);
    // With 2 pixels of ink to the left, a view of 100 and a text of 60, the start may lie from 2
    // to 40, so a start of 0 shifts by 2. When the range is empty nothing moves, and std::clamp,
    // which needs ordered bounds, is not called.
    return first <= last ? std::clamp(left, first, last) - left : 0.0f;
}

void CTextElement::FitView() {
    CView& view = GetView();
    // Without a parent there is no width to wrap at, so the view then falls back on its automatic
    // height or width.
    const bool fitBoth = view.AutoSizeEnabled() && view.GetParent();
    if (!fitBoth && !view.AutoHeight() && !view.AutoWidth()) {
        return;
    }

    // A view that fits both ways wraps at its parent's width.
    CTextLayout layout;
    if (fitBoth) {
        LoadLayout(layout, LineMode::LinesByWords, MakeBox(view.GetParent()->Width(), 0));
    } else {
        // MakeBox takes the margins off again, so lines wrap at the view's whole width less the
        // reduction. The height of 0 has no bearing on wrapping; it is what is being sought.
        LoadLayout(layout, GetLineMode(), MakeBox(view.Width() + 2 * m_margin.x, 0));
    }

    // Counts for both directions: a glow of size 6 adds 12 to the height and 12 to the width.
    const int32_t glowRoom = view.DrawGlow() ? 2 * m_glowSize : 0;
    if (fitBoth || view.AutoHeight()) {
        view.SetHeight(static_cast<int32_t>(layout.GetTextHeight()) + 2 * m_margin.y + FITTED_EXTRA_HEIGHT + glowRoom);
    }
    // Past the early return, a view without automatic height must have automatic width. With both
    // set, only the height is fitted.
    if (fitBoth || !view.AutoHeight()) {
        const InkOverhang overhang = MeasureInkOverhang(layout.GetPlainText(), m_font);
        // The whole text counts as one line here, wrapped or not. Including the overhang gives
        // FindInkShift the room to keep the ink uncut.
        view.SetWidth(MeasureTextWidth(layout.GetPlainText(), m_font) + overhang.left + overhang.right +
                      2 * m_margin.x - m_widthReduction + glowRoom);
    }
}

void CTextElement::OnPaint(SkCanvas& canvas) {
    SkPaint paint;
    paint.setColor(GetView().ForeColor());
    paint.setMaskFilter(MakeBlurFilter(m_blurRadius, GetView().GlowBlurStyle()));

    if (m_text.empty()) {
        PaintEmptyCaret(canvas, paint);
        return;
    }
    // Must come before PaintGlow, which reads m_inkShift. The glow is painted first so that the
    // text lies on top of it.
    ArrangeLayout();
    if (GetView().DrawGlow()) {
        PaintGlow(canvas);
    }
    m_layout.Draw(canvas, paint);
}

void CTextElement::PaintGlow(SkCanvas& canvas) const {
    // Size 6 gives a blur radius and offset of 4; a size of 2 or less paints no glow.
    const int32_t radius = m_glowSize - GLOW_CLEARANCE;
    if (radius <= 0) {
        return;
    }
    SkPaint paint;
    paint.setColor(m_glowColor);
    paint.setMaskFilter(MakeBlurFilter(radius));

    const auto offset = static_cast<float>(radius);
    TextBox box = MakeBox(GetView().Width(), GetView().Height());
    // Shifted right and down by the radius, and along with the text by its ink shift.
    box = {box.left + offset + m_inkShift, box.top + offset, box.right + offset + m_inkShift, box.bottom + offset};
    CTextLayout layout;
    LoadLayout(layout, m_multiLine ? LineMode::LinesByWords : LineMode::FirstLineByWords, box);
    // The height is known only after the layout is loaded, so the box is aligned in a second step.
    layout.SetBox(AlignVertically(box, layout.GetTextHeight()));
    layout.Draw(canvas, paint);
}

// Where the first character will stand: the empty text is laid out as one line, aligned as a text would be.
void CTextElement::PaintEmptyCaret(SkCanvas& canvas, const SkPaint& paint) {
    if (m_caretShown) {
        ArrangeLayout();
        m_layout.Draw(canvas, paint);
    }
}
