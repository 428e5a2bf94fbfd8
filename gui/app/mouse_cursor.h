#pragma once

class CView;

enum class CursorShape { Arrow, Hand };

// Makes the view that shows the pointer.
CView& CreateMouseCursor(CView& parent);

void SetCursorShape(CursorShape shape);
