#include "gui/keyboard/soft_keyboard.h"

#include "gui/app/compositor.h"
#include "gui/app/desktop.h"
#include "gui/front_end.h"
#include "gui/keyboard/soft_keyboard_window.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "platform/protocols/pointer_device.h"

namespace {

ON_SCREEN_KEYBOARD_PROTOCOL* gSoftKeyboard = nullptr;
WeakRef<CSoftKeyboardWindow> gSoftKeyboardWindow;
bool gSoftKeyboardToggled = false;
bool gSoftKeyboardForEdit = false;

// The keyboard gets stand-ins for these two: it draws into its window, and sees the pointer only over its keys.
EFI_GRAPHICS_OUTPUT_PROTOCOL* gRealGop = nullptr;
POINTER_DEVICE_PROTOCOL* gRealPointer = nullptr;
EFI_GRAPHICS_OUTPUT_PROTOCOL gSoftKeyboardGop{};
EFI_GRAPHICS_OUTPUT_PROTOCOL* gSoftKeyboardGops[] = {&gSoftKeyboardGop};
POINTER_DEVICE_PROTOCOL gSoftKeyboardPointer{};

// A block of packed pixels and the part of the screen that it stands for.
template <typename Pixel>
struct PixelBlock {
    Pixel* pixels;
    Rect area;

    Pixel* At(int32_t x, int32_t y) const {
        return pixels + static_cast<size_t>(y - area.top) * static_cast<size_t>(area.Width()) + (x - area.left);
    }
};

void CopyOverlap(PixelBlock<const uint32_t> source, PixelBlock<uint32_t> destination) {
    const Rect overlap = source.area.Intersection(destination.area);
    for (int32_t y = overlap.top; y < overlap.bottom && !overlap.IsEmpty(); ++y) {
        std::copy_n(source.At(overlap.left, y), overlap.Width(), destination.At(overlap.left, y));
    }
}

void ReadSoftKeyboardRect(PixelBlock<uint32_t> destination) {
    if (const auto shown = gSoftKeyboardWindow->GetShownPixels(); !shown.empty()) {
        CopyOverlap({shown.data(), gSoftKeyboardWindow->GetKeyboardRect()}, destination);
    }
}

void DrawSoftKeyboardRect(PixelBlock<const uint32_t> source) {
    const Rect keyboard = gSoftKeyboardWindow->GetKeyboardRect();
    const size_t pixelCount = static_cast<size_t>(keyboard.Width()) * static_cast<size_t>(keyboard.Height());
    if (source.area.Width() == keyboard.Width() && source.area.Height() == keyboard.Height()) {
        gSoftKeyboardWindow->Refresh({source.pixels, pixelCount});
        return;
    }

    PoolArray<uint32_t> image;
    if (!image.Resize(pixelCount)) {
        return;
    }
    const auto shown = gSoftKeyboardWindow->GetShownPixels();
    std::copy(shown.begin(), shown.end(), image.data());
    if (shown.empty()) {
        RefreshPageBackground();
    }
    CopyOverlap(source, {image.data(), keyboard});
    gSoftKeyboardWindow->Refresh({image.data(), image.size()});
}

// Empty for numbers that no screen has.
Rect MakeBltRect(size_t x, size_t y, size_t width, size_t height) {
    if (std::max({x, y, width, height}) > INT16_MAX) {
        return {};
    }
    return Rect::FromSize(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                          static_cast<int32_t>(height));
}

EFI_STATUS EFIAPI SoftKeyboardBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer,
                                  EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation, size_t sourceX, size_t sourceY,
                                  size_t destinationX, size_t destinationY, size_t width, size_t height, size_t) {
    if (!gSoftKeyboardWindow) {
        return EFI_NOT_FOUND;
    }
    auto* pixels = reinterpret_cast<uint32_t*>(buffer);
    if (operation == EfiBltVideoToBltBuffer && pixels) {
        ReadSoftKeyboardRect({pixels, MakeBltRect(sourceX, sourceY, width, height)});
    } else if (operation == EfiBltBufferToVideo) {
        // Drawing nothing is how the keyboard takes itself off the screen.
        gSoftKeyboardWindow->GetView().SetVisible(pixels != nullptr);
        if (pixels) {
            DrawSoftKeyboardRect({pixels, MakeBltRect(destinationX, destinationY, width, height)});
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI SoftKeyboardQueryMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
                                        EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** information) {
    return gRealGop->QueryMode(gRealGop, mode, size, information);
}

EFI_STATUS EFIAPI SoftKeyboardSetMode(EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
    return gRealGop->SetMode(gRealGop, mode);
}

// Strictly inside, and not while the window is on the move.
bool IsOverKeys(int32_t x, int32_t y) {
    if (!IsSoftKeyboardShown() || !gSoftKeyboardWindow || gSoftKeyboardWindow->IsDragged()) {
        return false;
    }
    const Rect keyboard = gSoftKeyboardWindow->GetKeyboardRect();
    return keyboard.Contains(x, y) && x != keyboard.left && y != keyboard.top;
}

EFI_STATUS EFIAPI SoftKeyboardPointerPosition(POINTER_DEVICE_PROTOCOL*, int32_t* x, int32_t* y, int32_t* z) {
    if (!gSoftKeyboard) {
        return EFI_SUCCESS;
    }
    if (!gSoftKeyboard->Shown) {
        return EFI_UNSUPPORTED;
    }
    if (!EFI_ERROR(gRealPointer->GetPosition(gRealPointer, x, y, z)) && IsOverKeys(*x, *y)) {
        return EFI_SUCCESS;
    }
    *x = 0;
    *y = 0;
    *z = 0;
    return EFI_NOT_READY;
}

EFI_STATUS EFIAPI SoftKeyboardPointerButtons(POINTER_DEVICE_PROTOCOL* self, uint32_t* code) {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    const EFI_STATUS status = SoftKeyboardPointerPosition(self, &x, &y, &z);
    if (status == EFI_NOT_READY) {
        *code = POINTER_CODE_NONE;
    }
    return EFI_ERROR(status) || !gSoftKeyboard ? status : gRealPointer->GetButtonState(gRealPointer, code);
}

EFI_STATUS StartSoftKeyboard() {
    auto* keyboard = LocateProtocol<ON_SCREEN_KEYBOARD_PROTOCOL>();
    gRealGop = LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    gRealPointer = LocateProtocol<POINTER_DEVICE_PROTOCOL>();
    if (!keyboard || !gRealGop || !gRealPointer) {
        return EFI_NOT_FOUND;
    }
    gSoftKeyboardGop = {.QueryMode = SoftKeyboardQueryMode,
                        .SetMode = SoftKeyboardSetMode,
                        .Blt = SoftKeyboardBlt,
                        .Mode = gRealGop->Mode};
    gSoftKeyboardPointer = *gRealPointer;
    gSoftKeyboardPointer.GetPosition = SoftKeyboardPointerPosition;
    gSoftKeyboardPointer.GetButtonState = SoftKeyboardPointerButtons;

    gSoftKeyboard = keyboard;
    keyboard->SetPointer(keyboard, &gSoftKeyboardPointer);
    keyboard->SetGraphicsOutputs(keyboard, gSoftKeyboardGops, std::size(gSoftKeyboardGops));
    const EFI_STATUS status = keyboard->Start(keyboard);
    if (EFI_ERROR(status)) {
        CloseSoftKeyboard();
    }
    return status;
}

void ShowSoftKeyboardWindow() {
    gSoftKeyboard->Show(gSoftKeyboard);
    gSoftKeyboardWindow->GetView().SetVisible(true);
    gSoftKeyboardWindow->Refresh();
}

void HideSoftKeyboardWindow() {
    gSoftKeyboard->Hide(gSoftKeyboard);
    if (CView* view = GetSoftKeyboardView()) {
        view->SetVisible(false);
        view->SendToBack();
    }
}

} // namespace

EFI_STATUS EnsureSoftKeyboard() {
    if (const EFI_STATUS status = gSoftKeyboard ? EFI_SUCCESS : StartSoftKeyboard(); EFI_ERROR(status)) {
        return status;
    }
    if (!gSoftKeyboardWindow) {
        CView& desktop = CDesktop::GetInstance().GetContentView();
        gSoftKeyboardWindow = &CreateObject<CSoftKeyboardWindow>(desktop, *gSoftKeyboard);
        CScreenCompositor::GetInstance().GetCursorView()->BringToFront();
    }
    return EFI_SUCCESS;
}

EFI_STATUS ToggleSoftKeyboard() {
    if (const EFI_STATUS status = EnsureSoftKeyboard(); EFI_ERROR(status)) {
        return status;
    }
    gSoftKeyboardToggled = !gSoftKeyboard->Shown;
    gSoftKeyboardForEdit = false;
    if (gSoftKeyboardToggled) {
        ShowSoftKeyboardWindow();
        GetSoftKeyboardView()->BringToFront();
    } else {
        HideSoftKeyboardWindow();
    }
    return EFI_SUCCESS;
}

EFI_STATUS ShowSoftKeyboard(SoftKeyboardKind kind) {
    if (const EFI_STATUS status = EnsureSoftKeyboard(); EFI_ERROR(status)) {
        return status;
    }
    if (kind != SoftKeyboardKind::Unspecified) {
        const bool numeric = kind == SoftKeyboardKind::Decimal;
        gSoftKeyboard->SetLayout(gSoftKeyboard, numeric ? SOFT_KEYBOARD_LAYOUT_NUMERIC : SOFT_KEYBOARD_LAYOUT_FULL);
    }
    // A keyboard that has put itself away is no longer the user's.
    if (!gSoftKeyboard->Shown) {
        gSoftKeyboardToggled = false;
        ShowSoftKeyboardWindow();
    }
    GetSoftKeyboardView()->BringToFront();
    gSoftKeyboardForEdit = !gSoftKeyboardToggled;
    return EFI_SUCCESS;
}

void HideSoftKeyboard() {
    if (gSoftKeyboardForEdit) {
        gSoftKeyboardForEdit = false;
        HideSoftKeyboardWindow();
    }
    if (gSoftKeyboard) {
        gSoftKeyboard->SetLayout(gSoftKeyboard, SOFT_KEYBOARD_LAYOUT_NONE);
    }
}

bool IsSoftKeyboardShown() {
    return gSoftKeyboard && gSoftKeyboard->Shown;
}

CView* GetSoftKeyboardView() {
    return gSoftKeyboardWindow ? &gSoftKeyboardWindow->GetView() : nullptr;
}

bool IsPointInSoftKeyboard(int32_t x, int32_t y) {
    if (!gSoftKeyboard) {
        return false;
    }
    const bool inside = IsOverKeys(x, y);
    gSoftKeyboard->SetPointer(gSoftKeyboard, inside ? &gSoftKeyboardPointer : nullptr);
    return inside;
}

void CloseSoftKeyboard() {
    if (gSoftKeyboard) {
        gSoftKeyboard->Hide(gSoftKeyboard);
        gSoftKeyboard->Stop(gSoftKeyboard);
        gSoftKeyboard->SetGraphicsOutputs(gSoftKeyboard, nullptr, 0);
        gSoftKeyboard = nullptr;
    }
    if (CView* view = GetSoftKeyboardView()) {
        view->Remove();
    }
    gSoftKeyboardToggled = false;
    gSoftKeyboardForEdit = false;
}
