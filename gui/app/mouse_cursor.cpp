#include "gui/app/mouse_cursor.h"

#include "gui/app/compositor.h"
#include "platform/protocols/picture_ids.h"

namespace {

constexpr int32_t CURSOR_SIZE = 32;

} // namespace

CView& CreateMouseCursor(CView& parent) {
    CView& cursor = CView::Create(parent);
    cursor.SetSize(CURSOR_SIZE, CURSOR_SIZE);
    cursor.SetImageResource(GUI_IMAGE_SET_GUID, PICTURE_CURSOR_ARROW);
    cursor.SetShowImage(true);
    return cursor;
}

void SetCursorShape(CursorShape shape) {
    if (CView* cursor = CScreenCompositor::GetInstance().GetCursorView()) {
        const PictureId picture = shape == CursorShape::Hand ? PICTURE_CURSOR_HAND : PICTURE_CURSOR_ARROW;
        cursor->SetImageResource(GUI_IMAGE_SET_GUID, picture);
    }
}
