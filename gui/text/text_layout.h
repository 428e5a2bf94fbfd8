#pragma once

#include "gui/base/geometry.h"
#include "gui/text/colored_text.h"
#include "gui/text/line_breaking.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class SkCanvas;
class SkPaint;
struct SkRect;

// Lines beyond this many are drawn but not recorded.
inline constexpr size_t TEXT_LAYOUT_MAX_LINES = 50;

// The caret: a line that rises from the baseline.
void DrawCaretAt(SkCanvas& canvas, const SkPaint& paint, float x, float baseline);

struct TextBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

enum class LineMode { FirstLineByWords, LinesByWords, FirstLineByChars, LinesByChars };
enum class LineDirection { Up, Down };

// Breaks, measures and draws a text with colour escapes. Every index counts UTF-16 units of the text without them.
class CTextLayout {
public:
    struct Line {
        size_t start = 0;
        size_t end = 0; // before the line feed or space at which the line broke
        float baseline = 0;
    };

    void SetText(std::u16string_view text, const TextFont& font);
    void SetBox(const TextBox& box) { m_box = box; }
    void SetMode(LineMode mode) { m_mode = mode; }
    // Line spacing is the font size times the multiplier, plus the addend.
    void SetSpacing(float multiplier, float addend);
    // Where the block of lines stands in the box.
    void SetAlignment(Alignment alignment) { m_alignment = alignment; }
    void SetCaret(std::optional<size_t> index) { m_caret = index; }
    // The size of the view that shows the text. With one, `Draw` reports a text that does not show whole in it, and
    // each character that no font has (gui/text/text_faults.h).
    void SetVisibleArea(float width, float height) { m_visibleArea = {width, height}; }

    std::u16string_view GetPlainText() const { return m_text.characters; }
    const TextFont& GetFont() const { return m_font; }

    // An empty text has one line, a box without width none. A final line feed does not add a line.
    int32_t CountLines() const;
    float GetTextHeight() const;

    // Draws in the paint's colour until an escape chooses another, and records the lines.
    void Draw(SkCanvas& canvas, const SkPaint& paint);
    // Records the lines as `Draw` would.
    void RecordLines();
    // Only the modes that break by words record lines.
    std::span<const Line> GetLines() const { return m_lines; }

    // The caret position nearest to `x` on a line.
    size_t IndexAtX(size_t line, int32_t x) const;
    // Where the caret lands at `x` when it moves into a line.
    size_t IndexForLineMove(LineDirection direction, size_t line, int32_t x) const;

private:
    bool BreaksByWords() const;
    float GetLineSpacing() const;
    float GetFirstBaseline(const FontMetrics& metrics) const;
    void WalkLines(SkCanvas* canvas, const SkPaint* paint);
    size_t FindShownEnd(size_t end) const;
    void RecordLine(size_t start, size_t end, float baseline);
    // Returns what the glyphs cover.
    SkRect DrawLine(SkCanvas& canvas, const SkPaint& paint, size_t start, size_t end, float baseline) const;
    bool IsInkVisible(const SkRect& ink) const;
    bool IsBlank(size_t start, size_t end) const;
    void DrawCaret(SkCanvas& canvas, const SkPaint& paint, size_t start, size_t end, float baseline) const;
    int32_t MeasureRange(size_t start, size_t count) const;
    size_t CountUpToX(const Line& line, int32_t x) const;

    ColoredText m_text;
    std::vector<Line> m_lines;
    TextFont m_font;
    TextBox m_box;
    float m_spacingMultiplier = 1.0f;
    float m_spacingAddend = 0;
    LineMode m_mode = LineMode::LinesByWords;
    Alignment m_alignment = ALIGN_START;
    std::optional<size_t> m_caret;
    std::optional<std::pair<float, float>> m_visibleArea;
};
