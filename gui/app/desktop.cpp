#include "gui/app/desktop.h"

#include "gui/app/application.h"
#include "gui/app/back_buffer.h"
#include "gui/app/compositor.h"
#include "gui/app/mouse_cursor.h"
#include "gui/app/mouse_router.h"
#include "gui/text/tooltip.h"

namespace {

// Carries one reference to the screen root.
CDesktop* gDesktop = nullptr;

void DiscardDesktop() {
    if (CDesktop* desktop = std::exchange(gDesktop, nullptr)) {
        CView& root = desktop->GetRootView();
        root.Remove();
        root.Release();
    }
}

} // namespace

EFI_STATUS CDesktop::Open() {
    DiscardDesktop();
    const int32_t width = CBackBuffer::GetInstance().GetWidth();
    const int32_t height = CBackBuffer::GetInstance().GetHeight();

    const Ref<CView> root = CView::CreateRoot();
    root->AddRef();
    root->SetSize(width, height);
    gDesktop = new CDesktop(*root);
    gDesktop->GetContentView().SetSize(width, height);
    gDesktop->m_tooltip = &CreateObject<CTooltip>(*root);
    CView& cursor = CreateMouseCursor(*root);
    cursor.SetPosition(width / 2, height / 2);

    CMouseRouter::GetInstance().SetRoot(&gDesktop->GetContentView());
    CGuiApplication::GetInstance().ResetFocus();
    const bool attached = CScreenCompositor::GetInstance().Attach(*root, cursor, gDesktop->m_tooltip->GetView());
    return attached ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

CDesktop& CDesktop::GetInstance() {
    return *gDesktop;
}
