// How containers find the child that an arrow key leads to.
#pragma once

#include "gui/view/view.h"

enum class Direction { Backward, Forward };

// The first focusable view in `start` (which may be null) or in the siblings beyond it.
CView* FindFocusable(CView* start, Direction direction);

// The first focusable view among the children of `parent`, counted from the end at which `direction` begins.
CView* FindFocusableFromEnd(const CView& parent, Direction direction);

// The focusable view beyond the focus content of `container`. While no child has had the focus, the search starts at
// the end of `items`, the view that holds the container's children.
CView* FindFocusNeighbor(const CView& container, const CView& items, Direction direction);

// The control after `from`, or before it, in reading order among the controls that `scope` holds, going round from
// the last to the first once: what Tab reaches in a dialog. Without `from` among them, the search starts at the end
// at which `direction` begins. Only controls that are shown and enabled count; the setup page of the advanced mode
// counts as one stop, entered where its focus was last, since Left and Right there turn its tabs.
CView* FindInReadingOrder(const CView& scope, const CView* from, Direction direction);

// Moves the focus to that neighbour. With `wrap`, the search goes round once. False when nothing is found.
bool FocusNeighbor(const CView& container, const CView& items, Direction direction, bool wrap);

// Handles GUI_MSG_CHILD_FOCUS_IN: remembers which child took the focus and passes the message on as its own.
void AdoptChildFocus(CView& container);

// The key action behind a GUI_MSG_KEY message; ACTION_NONE for other messages.
uint32_t KeyActionOf(GuiMessage message);

// Puts a view that was raised back among its siblings, and sends GUI_MSG_REORDER on to the container above.
void RestoreSiblingOrder(CView& view);

// Offers a key action to the delegates above `view`, nearest first, until one takes it.
bool OfferKeyToAncestors(CView& view, uint32_t action);
