#pragma once

#include "gui/base/geometry.h"
#include "platform/pool.h"
#include "platform/uefi/graphics.h"

#include <span>

// The toolkit's way to the display.
class CBackBuffer {
public:
    static CBackBuffer& GetInstance();

    // Binds the display and forgets any saved screen.
    void Reset(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, int32_t width, int32_t height);
    EFI_GRAPHICS_OUTPUT_PROTOCOL* GetGraphicsOutput() const { return m_graphics; }
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }

    // Copies these parts of a screen-sized picture to the display.
    void BlitRects(std::span<const Rect> rects, const uint32_t* pixels);

    // Keep the display's contents while something else draws on it. Restoring gives the copy up; without one it does
    // nothing.
    void SaveScreen();
    void RestoreScreen();

private:
    void Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const uint32_t* pixels, const Rect& rect);

    EFI_GRAPHICS_OUTPUT_PROTOCOL* m_graphics = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    PoolPtr<uint32_t[]> m_savedScreen;
};
