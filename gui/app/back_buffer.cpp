#include "gui/app/back_buffer.h"

CBackBuffer& CBackBuffer::GetInstance() {
    static CBackBuffer& instance = *new CBackBuffer;
    return instance;
}

void CBackBuffer::Reset(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics, int32_t width, int32_t height) {
    m_graphics = graphics;
    m_width = width;
    m_height = height;
    m_savedScreen.reset();
}

void CBackBuffer::BlitRects(std::span<const Rect> rects, const uint32_t* pixels) {
    for (const Rect& rect : rects) {
        Transfer(EfiBltBufferToVideo, pixels, rect);
    }
}

void CBackBuffer::SaveScreen() {
    m_savedScreen.reset();
    m_savedScreen.reset(static_cast<uint32_t*>(AllocateZeroedBuffer(sizeof(uint32_t) * m_width * m_height)));
    Transfer(EfiBltVideoToBltBuffer, m_savedScreen.get(), {0, 0, m_width, m_height});
}

void CBackBuffer::RestoreScreen() {
    Transfer(EfiBltBufferToVideo, m_savedScreen.get(), {0, 0, m_width, m_height});
    // A copy of the whole display is megabytes of pool.
    m_savedScreen.reset();
}

void CBackBuffer::Transfer(EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, const uint32_t* pixels, const Rect& rect) {
    if (!m_graphics || !pixels || rect.IsEmpty()) {
        return;
    }
    auto* buffer = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<uint32_t*>(pixels));
    m_graphics->Blt(m_graphics, buffer, operation, rect.left, rect.top, rect.left, rect.top, rect.Width(),
                    rect.Height(), sizeof(uint32_t) * m_width);
}
