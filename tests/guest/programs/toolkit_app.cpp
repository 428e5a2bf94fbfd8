// The GUI toolkit alone on the reference board: the scene of the host's reference picture, and a text field beside it.

#include "core/logo/firmware_sections.h"
#include "frontend/run/pointer_binding.h"
#include "gui/app/application.h"
#include "gui/app/back_buffer.h"
#include "gui/app/desktop.h"
#include "gui/base/screen_scale.h"
#include "gui/widgets/edit_box.h"
#include "gui/widgets/widget_properties.h"
#include "platform/debug.h"
#include "platform/image/start.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "tests/gui/core/scene.h"

namespace {

constexpr ScreenSize SCREEN = {DESIGN_SCREEN_WIDTH, DESIGN_SCREEN_HEIGHT};

// Sets the graphics mode before the back buffer is tied to the graphics output at the same size,
// and hands over the fonts before the desktop opens. The pointer comes last and is skipped if the
// desktop fails.
EFI_STATUS OpenDesktop() {
    SetNearestGraphicsMode(SCREEN.width, SCREEN.height);
    LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->LoadImageSet(&GUI_IMAGE_SET_GUID);
    for (const EFI_GUID& file : GUI_FONT_FILE_GUIDS) {
        // A new buffer for each font, since its bytes are moved into the toolkit.
        PoolBytes font;
        ReadFvRawSection(file, font);
        AddGuiFont(file, std::move(font));
    }
    CBackBuffer::GetInstance().Reset(LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(), SCREEN.width, SCREEN.height);
    const EFI_STATUS status = CDesktop::Open();
    // The pointer's status becomes the result, so ImageMain also halts when the desktop opened but
    // the pointer could not be attached.
    return EFI_ERROR(status) ? status : AttachPointer(SCREEN);
}

void AddField(CView& parent) {
    // The field spans x 680 to 1000 and y 20 to 56.
    constexpr PROPERTY_LIST_ENTRY PROPERTIES[] = {{PROP_X, 680},      {PROP_Y, 20},      {PROP_WIDTH, 320},
                                                  {PROP_HEIGHT, 36},  {PROP_TEXT_X, 10}, {PROP_TEXT_COLOR, 0xFFFFFFFF},
                                                  {PROP_FOCUSABLE, 1}};
    auto& field = CreateObject<CEditBox>(parent);
    field.ApplyProperties(PROPERTIES);
    field.SetData(StringLimits{0, 60});
    field.SetDisplayStyle(DISPLAY_STYLE_STRING);
    field.SetValue(TypedValue::FromText(u""));
    field.SetState(WIDGET_STATE_NORMAL);
    field.SetOwnerContext(&field);
    field.SetCallback([](void*, WidgetEvent& event) {
        // The text is logged only for this event code; other events of the field pass without a
        // trace.
        if (event.code == WIDGET_EVENT_CLICK) {
            DebugPrint("Toolkit: entered [%s]\n", event.value.AsText());
        }
    });
    field.RegisterFocus();
}

} // namespace

EFI_STATUS ImageMain() {
    if (EFI_ERROR(OpenDesktop())) {
        Halt("the desktop did not open");
    }
    CView& desktop = CDesktop::GetInstance().GetContentView();
    BuildScene(desktop);
    AddField(desktop);

    CGuiApplication& application = CGuiApplication::GetInstance();
    // Comes after AddField, whose RegisterFocus call makes the field a candidate for the focus.
    application.FocusFirst();
    // One full turn runs before the ready line, so whoever waits for that line finds a loop that
    // has already gone round once.
    application.RunMainTurn();
    DebugPrint("Toolkit: ready\n");
    application.RunMainLoop();
    return EFI_SUCCESS;
}
