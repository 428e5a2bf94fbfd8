#include "tests/support/gui_start.h"

#include "board/images/image_resource.h"
#include "core/logo/firmware_sections.h"
#include "gui/app/back_buffer.h"
#include "gui/app/desktop.h"
#include "gui/text/fonts.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"
#include "platform/protocols/picture_ids.h"
#include "tests/host/paths.h"

#include <deque>

namespace host {
namespace {

std::deque<KEY_CODE_RECORD> gKeys;
bool gKeyJustRead = false;

// The toolkit drops every key that it finds behind the first, so the queue looks empty after each one.
EFI_STATUS EFIAPI ReadKey(KEY_CODE_INPUT_PROTOCOL*, KEY_CODE_RECORD* key) {
    if (std::exchange(gKeyJustRead, false) || gKeys.empty()) {
        return EFI_NOT_READY;
    }
    *key = gKeys.front();
    gKeys.pop_front();
    gKeyJustRead = true;
    return EFI_SUCCESS;
}

KEY_CODE_INPUT_PROTOCOL gKeyboard{.ReadKey = ReadKey};

void Require(bool done, const std::string& step) {
    if (!done) {
        Fatal("cannot " + step);
    }
}

void LoadPicturesAndFonts() {
    Require(!EFI_ERROR(board::InstallImageResource()) &&
                !EFI_ERROR(LocateProtocol<IMAGE_RESOURCE_PROTOCOL>()->LoadImageSet(&GUI_IMAGE_SET_GUID)),
            "load the pictures");
    for (const EFI_GUID& file : GUI_FONT_FILE_GUIDS) {
        PoolBytes font;
        Require(!EFI_ERROR(ReadFvRawSection(file, font)) && AddGuiFont(file, std::move(font)), "load a font");
    }
}

} // namespace

EFI_GRAPHICS_OUTPUT_PROTOCOL& StartGui() {
    Require(!EFI_ERROR(InstallProtocol(&gST->ConsoleInHandle, &gKeyboard)), "install the keyboard");
    LoadPicturesAndFonts();

    auto& display = *LocateProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>();
    CBackBuffer::GetInstance().Reset(&display, display.Mode->Info->HorizontalResolution,
                                     display.Mode->Info->VerticalResolution);
    Require(!EFI_ERROR(CDesktop::Open()), "open the desktop");
    return display;
}

void QueueKey(const KEY_CODE_RECORD& key) {
    gKeys.push_back(key);
}

bool HasWaitingKeys() {
    return !gKeys.empty();
}

} // namespace host
