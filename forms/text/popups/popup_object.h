#pragma once

#include "core/text/text_screen.h"
#include "forms/text/control_base.h"

// A framed box with a title, centred on the screen.
class PopupObject : public ControlBase {
public:
    PopupObject() { SetAttributes(m_colors.popupForeground, m_colors.popupBackground); }

    // Puts back the screen that SaveScreenBehind kept.
    ~PopupObject() override;

    EFI_STATUS Draw() override;

    void SetTitle(PoolString title) { m_title = std::move(title); }

    // Only the first call counts.
    void SaveScreenBehind();

protected:
    virtual void DrawTitle(size_t row) const;

    // The text between two blanks in the middle of a row, shortened to what the box has room for.
    void DrawCaption(size_t row, std::u16string_view text, uint8_t attribute) const;

    // Takes the box and its shadow off the screen and leaves all else as it is by now.
    void EraseBox();

    PoolString m_title;
    PoolPtr<SCREEN_BUFFER> m_savedScreen;

    // In this layout the title has a compartment above the box and the legend one below it.
    bool m_legendLayout = false;
    PoolString m_legend;

private:
    void Center();
    void DrawLegendLayout() const;
};
