#include "gui/keyboard/soft_keyboard_window.h"

#include "gui/app/compositor.h"
#include "gui/widgets/widget_defaults.h"
#include "platform/pool.h"

#include "SkBitmap.h"

namespace {

constexpr int32_t FRAME_WIDTH = 2;
constexpr int32_t KEYBOARD_HEIGHTS_PER_TITLE = 5;
constexpr Color PICTURE_BACK_COLOR = 0xFFEFEFEF;

} // namespace

CSoftKeyboardWindow::CSoftKeyboardWindow(CView& parent, ON_SCREEN_KEYBOARD_PROTOCOL& keyboard)
    : CWidget(parent), m_keyboard(keyboard), m_picture(CView::Create(GetInnerView())) {
    GetView().SetBackColor(WIDGET_ORANGE);
    GetView().SetFocusable(true);
    m_picture.SetBackColor(PICTURE_BACK_COLOR);
    m_picture.SetMouseEnabled(true);
}

Rect CSoftKeyboardWindow::GetKeyboardRect() const {
    uint32_t left = 0;
    uint32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    m_keyboard.GetPosition(&m_keyboard, SOFT_KEYBOARD_SCREEN_PIXELS, &top, &left);
    m_keyboard.GetSize(&m_keyboard, &width, &height);
    return Rect::FromSize(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(width),
                          static_cast<int32_t>(height));
}

void CSoftKeyboardWindow::FitAroundKeyboard() {
    const Rect keyboard = GetKeyboardRect();
    if (m_picture.GetScreenRect() == keyboard || IsDragged()) {
        return;
    }
    const int32_t titleHeight = keyboard.Height() / KEYBOARD_HEIGHTS_PER_TITLE;
    GetView().SetPosition(keyboard.left - FRAME_WIDTH, keyboard.top - titleHeight);
    GetView().SetSize(keyboard.Width() + 2 * FRAME_WIDTH, titleHeight + keyboard.Height() + FRAME_WIDTH);
    m_picture.SetPosition(FRAME_WIDTH, titleHeight);
    m_picture.SetSize(keyboard.Width(), keyboard.Height());
}

void CSoftKeyboardWindow::Refresh() {
    const Rect keyboard = GetKeyboardRect();
    PoolArray<uint32_t> buffer;
    if (keyboard.IsEmpty() || !buffer.Resize(static_cast<size_t>(keyboard.Width()) * keyboard.Height())) {
        return;
    }
    auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(buffer.data());
    if (!EFI_ERROR(m_keyboard.Render(&m_keyboard, &pixels)) && pixels) {
        Refresh({reinterpret_cast<const uint32_t*>(pixels), buffer.size()});
    }
}

void CSoftKeyboardWindow::Refresh(std::span<const uint32_t> pixels) {
    FitAroundKeyboard();
    m_picture.SetShowImage(true);
    m_picture.SetImagePixels(pixels, ON_SCREEN_KEYBOARD_PROTOCOL::GUID);
}

std::span<const uint32_t> CSoftKeyboardWindow::GetShownPixels() const {
    const SkBitmap* image = m_picture.GetImage();
    const Rect keyboard = GetKeyboardRect();
    if (!image || !image->getPixels() || image->width() != keyboard.Width() || image->height() != keyboard.Height()) {
        return {};
    }
    return {image->getAddr32(0, 0), static_cast<size_t>(image->width()) * image->height()};
}

void CSoftKeyboardWindow::OnMouseDown(const MouseEvent& event) {
    SetDragMode(event.hitView == &GetView() ? DragMode::Move : DragMode::None);
    CWidget::OnMouseDown(event);
}

void CSoftKeyboardWindow::OnMouseUp(const MouseEvent& event) {
    CWidget::OnMouseUp(event);
    SetDragMode(DragMode::None);

    CView& view = GetView();
    const Rect screen = CScreenCompositor::GetInstance().GetScreenRect();
    view.SetPosition(std::max(std::min(view.GetScreenX(), screen.right - view.Width()), 0),
                     std::max(std::min(view.GetScreenY(), screen.bottom - view.Height()), 0));
    m_keyboard.SetPosition(&m_keyboard, SOFT_KEYBOARD_SCREEN_PIXELS, static_cast<uint32_t>(m_picture.GetScreenY()),
                           static_cast<uint32_t>(m_picture.GetScreenX()));
}
