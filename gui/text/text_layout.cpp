#include "gui/text/text_layout.h"

#include "gui/text/text_faults.h"

#include "SkCanvas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float CARET_HEIGHT = 16.0f;
// Antialiasing and rounding may put this much of a glyph's ink outside its view without a reader missing anything.
constexpr float CLIP_TOLERANCE = 1.0f;

// Gathers glyphs of one typeface and colour, so that Skia is called once for each stretch and not for each character.
class GlyphRun {
public:
    GlyphRun(SkCanvas& canvas, const SkPaint& paint, const TextFont& font, float baseline)
        : m_canvas(canvas), m_paint(paint), m_font(font), m_baseline(baseline) {}

    void Add(const Glyph& glyph, float x, Color color) {
        if (glyph.typeface != m_typeface || color != m_paint.getColor()) {
            Flush();
            m_typeface = glyph.typeface;
            m_paint.setColor(color);
        }
        m_indexes.push_back(glyph.index);
        m_positions.push_back(x);
    }

    void Flush() {
        if (!m_indexes.empty()) {
            PrepareGlyphPaint(m_paint, m_typeface, m_font);
            m_canvas.drawPosTextH(m_indexes.data(), m_indexes.size() * sizeof(uint16_t), m_positions.data(), m_baseline,
                                  m_paint);
            AddInk();
        }
        m_indexes.clear();
        m_positions.clear();
    }

    // What the glyphs drawn so far cover; empty for blanks.
    const SkRect& GetInk() const { return m_ink; }

private:
    void AddInk() {
        std::vector<SkRect> bounds(m_indexes.size());
        m_paint.getTextWidths(m_indexes.data(), m_indexes.size() * sizeof(uint16_t), nullptr, bounds.data());
        for (size_t glyph = 0; glyph < bounds.size(); glyph++) {
            if (!bounds[glyph].isEmpty()) {
                m_ink.join(bounds[glyph].makeOffset(m_positions[glyph], m_baseline));
            }
        }
    }

    SkCanvas& m_canvas;
    SkPaint m_paint;
    const TextFont& m_font;
    float m_baseline;
    SkTypeface* m_typeface = nullptr;
    std::vector<uint16_t> m_indexes;
    std::vector<float> m_positions;
    SkRect m_ink = SkRect::MakeEmpty();
};

} // namespace

void DrawCaretAt(SkCanvas& canvas, const SkPaint& paint, float x, float baseline) {
    const float column = std::floor(x);
    const float bottom = std::round(baseline);
    canvas.drawRect(SkRect::MakeLTRB(column, bottom - CARET_HEIGHT, column + 1, bottom), paint);
}

void CTextLayout::SetText(std::u16string_view text, const TextFont& font) {
    m_text = ParseColoredText(text);
    m_font = font;
    m_lines.clear();
}

void CTextLayout::SetSpacing(float multiplier, float addend) {
    m_spacingMultiplier = multiplier;
    m_spacingAddend = addend;
}

bool CTextLayout::BreaksByWords() const {
    return m_mode == LineMode::FirstLineByWords || m_mode == LineMode::LinesByWords;
}

float CTextLayout::GetLineSpacing() const {
    return m_font.EffectiveSize() * m_spacingMultiplier + m_spacingAddend;
}

int32_t CTextLayout::CountLines() const {
    if (m_box.Width() <= 0) {
        return 0;
    }
    const auto breakLine = m_mode == LineMode::LinesByChars ? BreakLineByChars : BreakLineByWords;
    int32_t count = 0;
    for (std::u16string_view rest = GetPlainText(); !rest.empty(); ++count) {
        rest.remove_prefix(breakLine(rest, m_font, m_box.Width()));
    }
    return std::max(count, 1);
}

float CTextLayout::GetTextHeight() const {
    return static_cast<float>(CountLines()) * GetLineSpacing();
}

float CTextLayout::GetFirstBaseline(const FontMetrics& metrics) const {
    const float baseline = m_box.top - metrics.ascent;
    if (m_alignment != ALIGN_CENTER && m_alignment != ALIGN_END) {
        return baseline;
    }
    const float slack = m_box.Height() - (m_mode == LineMode::LinesByWords ? GetTextHeight() : GetLineSpacing());
    return baseline + (m_alignment == ALIGN_CENTER ? slack / 2 : slack);
}

void CTextLayout::Draw(SkCanvas& canvas, const SkPaint& paint) {
    WalkLines(&canvas, &paint);
}

void CTextLayout::RecordLines() {
    WalkLines(nullptr, nullptr);
}

void CTextLayout::WalkLines(SkCanvas* canvas, const SkPaint* paint) {
    m_lines.clear();
    const std::u16string_view text = GetPlainText();
    const FontMetrics metrics = GetFontMetrics(m_font);
    // The caret of an empty text stands where its first character will.
    if (text.empty() && canvas && m_caret) {
        DrawCaretAt(*canvas, *paint, m_box.left, GetFirstBaseline(metrics));
    }
    if (m_box.Width() <= 0 || text.empty()) {
        return;
    }
    const auto breakLine = BreaksByWords() ? BreakLineByWords : BreakLineByChars;
    const bool firstLineOnly = m_mode == LineMode::FirstLineByWords || m_mode == LineMode::FirstLineByChars;
    // Without a line table there is no telling where any caret but the very first belongs, unless there is one line.
    bool caretPending = m_caret && (BreaksByWords() || firstLineOnly || *m_caret == 0);

    float baseline = GetFirstBaseline(metrics);
    size_t end = 0;
    bool cut = false;
    for (;;) {
        const size_t start = end;
        end += breakLine(text.substr(start), m_font, m_box.Width());
        RecordLine(start, FindShownEnd(end), baseline);
        if (canvas && baseline + metrics.descent + metrics.leading > 0) {
            cut = !IsInkVisible(DrawLine(*canvas, *paint, start, end, baseline)) || cut;
        } else {
            cut = cut || (canvas && !IsBlank(start, end));
        }
        if (canvas && caretPending && *m_caret <= end) {
            DrawCaret(*canvas, *paint, start, end, baseline);
            caretPending = false;
        }
        if (firstLineOnly || end == text.size() || baseline + GetLineSpacing() + metrics.ascent >= m_box.Height()) {
            break;
        }
        baseline += GetLineSpacing();
    }
    if (text.ends_with(u'\n')) {
        RecordLine(end, end, baseline + GetLineSpacing());
    }
    if (canvas && m_visibleArea && (cut || !IsBlank(end, text.size()))) {
        ReportCutText(text);
    }
}

bool CTextLayout::IsInkVisible(const SkRect& ink) const {
    if (!m_visibleArea || ink.isEmpty()) {
        return true;
    }
    const auto [width, height] = *m_visibleArea;
    return ink.left() >= -CLIP_TOLERANCE && ink.top() >= -CLIP_TOLERANCE && ink.right() <= width + CLIP_TOLERANCE &&
           ink.bottom() <= height + CLIP_TOLERANCE;
}

bool CTextLayout::IsBlank(size_t start, size_t end) const {
    const std::u16string_view part = GetPlainText().substr(start, end - start);
    return std::all_of(part.begin(), part.end(), [](char16_t unit) { return unit <= u' '; });
}

// The line feed or space at which a line was broken does not belong to what it shows.
size_t CTextLayout::FindShownEnd(size_t end) const {
    const char16_t last = GetPlainText()[end - 1];
    return last == u'\n' || (last == u' ' && end < GetPlainText().size()) ? end - 1 : end;
}

void CTextLayout::RecordLine(size_t start, size_t end, float baseline) {
    if (BreaksByWords() && m_lines.size() < TEXT_LAYOUT_MAX_LINES) {
        m_lines.push_back({start, end, std::trunc(baseline)});
    }
}

SkRect CTextLayout::DrawLine(SkCanvas& canvas, const SkPaint& paint, size_t start, size_t end, float baseline) const {
    const std::u16string_view text = GetPlainText().substr(0, end);
    GlyphRun run(canvas, paint, m_font, baseline);
    float x = m_box.left;
    for (size_t index = start; index < end;) {
        const Color color = m_text.GetColorAt(index, paint.getColor());
        const size_t at = index;
        const Glyph glyph = TakeGlyph(text, index, m_font);
        if (glyph.index == 0 && m_visibleArea) {
            size_t again = at;
            ReportMissingGlyph(TakeCharacter(text, again), GetPlainText());
        }
        run.Add(glyph, x, color);
        x += static_cast<float>(glyph.advance);
    }
    run.Flush();
    return run.GetInk();
}

void CTextLayout::DrawCaret(SkCanvas& canvas, const SkPaint& paint, size_t start, size_t end, float baseline) const {
    if (*m_caret > FindShownEnd(end)) {
        DrawCaretAt(canvas, paint, m_box.left, baseline + GetLineSpacing());
    } else {
        DrawCaretAt(canvas, paint, m_box.left + static_cast<float>(MeasureRange(start, *m_caret - start)), baseline);
    }
}

int32_t CTextLayout::MeasureRange(size_t start, size_t count) const {
    return MeasureTextWidth(GetPlainText().substr(start, count), m_font);
}

// The length of the shortest beginning of the line that reaches `x`, or of the whole line.
size_t CTextLayout::CountUpToX(const Line& line, int32_t x) const {
    const std::u16string_view text = GetPlainText().substr(line.start, line.end - line.start);
    size_t count = 0;
    for (int32_t width = 0; width < x && count < text.size();) {
        width += TakeGlyph(text, count, m_font).advance;
    }
    return count;
}

size_t CTextLayout::IndexAtX(size_t line, int32_t x) const {
    if (line >= m_lines.size()) {
        return 0;
    }
    const size_t start = m_lines[line].start;
    const size_t count = CountUpToX(m_lines[line], x);
    const bool earlierIsNearer = count != 0 && MeasureRange(start, count) - x > x - MeasureRange(start, count - 1);
    return start + count - (earlierIsNearer ? 1 : 0);
}

size_t CTextLayout::IndexForLineMove(LineDirection direction, size_t line, int32_t x) const {
    if (line >= m_lines.size()) {
        return 0;
    }
    const size_t count = CountUpToX(m_lines[line], x);
    const size_t index = m_lines[line].start + count;
    const bool exact = count == 0 || MeasureRange(m_lines[line].start, count) == x;
    const bool atLineEnd = index == GetPlainText().size() || GetPlainText()[index] == u'\n';
    return exact || atLineEnd || direction == LineDirection::Up ? index : index - 1;
}
