#include "gui/widget_base/look.h"

#include "gui/view/view.h"

bool ImageReference::ShowOn(CView& view) const {
    if (!IsSet()) {
        return false;
    }
    view.SetShowImage(true);
    view.SetImageResource(file.value_or(set), file ? 0 : id);
    return true;
}
