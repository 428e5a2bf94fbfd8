#include "gui/widget_base/look.h"

#include "gui/image/image_cache.h"
#include "gui/view/view.h"

bool ImageReference::ShowOn(CView& view) const {
    if (!IsSet()) {
        return false;
    }
    // Looks are renewed at every hover and refresh, mostly with the picture that is there already.
    const EFI_GUID source = file.value_or(set);
    const uint16_t number = file ? 0 : id;
    if (!view.ShowImage() || view.GetImage() != CImageCache::GetInstance().GetByResource(source, number)) {
        view.SetShowImage(true);
        view.SetImageResource(source, number);
    }
    return true;
}
