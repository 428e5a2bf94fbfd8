/*
 * Works the setup engine through its own tables: starts the forms and the driver, finds controls,
 * pages and variables by their names, and reads and changes values through the value cache.
 * StartBoardAndDriver comes before EnterEngineSetup, which opens the forms. The lookups return
 * references into the engine's tables, so what a test writes there changes the engine itself. The
 * recorded message boxes are the only state kept here.
 */
#include "tests/support/setup_engine.h"

#include "board/forms/forms_driver.h"
#include "core/boot/boot_options.h"
#include "core/post/languages.h"
#include "core/post/post_state.h"
#include "core/variables/value_cache.h"
#include "forms/controls/callbacks.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/formsets/setup_tables.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/device_paths.h"
#include "platform/text.h"
#include "tests/host/hii.h"
#include "tests/host/variables.h"

namespace host {
namespace {

// Nothing here empties it, so boxes from earlier in the same process stay in the list until the
// test clears them.
MessageBoxes gMessageBoxes;

// Returns at once with the prepared answer. The answer is read at each call, so a test can change
// it between two boxes.
EFI_STATUS EFIAPI RecordMessageBox(const char16_t* title, const char16_t* text, uint8_t, uint8_t* result) {
    gMessageBoxes.shown.push_back(ToUtf8(TextView(title)) + ": " + ToUtf8(TextView(text)));
    *result = gMessageBoxes.answer;
    return EFI_SUCCESS;
}

// Limits the width to the uint64_t that ValueOf and Change copy through: a value of 2 bytes gives
// 2, one of 40 bytes gives 8.
size_t NumberWidth(const SETUP_CONTROL_RECORD& control) {
    return std::min<size_t>(GetValueWidth(control.Opcode), sizeof(uint64_t));
}

} // namespace

void StartBoardAndDriver() {
    if (EFI_ERROR(board::InstallSetupForms()) || EFI_ERROR(StartDriver()))
        Fatal("the board's forms or the driver did not start");
}

void EnterEngineSetup() {
    EnumerateLoadOptions();
    LoadLanguageList();
    gPostState = POST_STATE_SETUP_RUNNING;
    if (EFI_ERROR(OpenSetupForms()))
        Fatal("the forms could not be opened");
}

void StoreLoadOption(const std::u16string& variable, const std::u16string& description, uint32_t attributes) {
    const PoolDevicePath path = FileDevicePath(nullptr, u"\\" + variable + u".efi");
    const auto pathSize = static_cast<uint16_t>(DevicePathSize(path.get()));
    Bytes option;
    // The fields of an EFI_LOAD_OPTION follow one another unpadded: four bytes of attributes, two
    // bytes of path length, the description and the device path. For Boot0001 the path names
    // \Boot0001.efi.
    for (const ByteSpan part : {AsBytes(attributes), AsBytes(pathSize), BytesOfElements(description),
                                BytesOfElements(u""), DevicePathBytes(path.get())})
        option.insert(option.end(), part.begin(), part.end());
    StoreVariable(variable, EFI_GLOBAL_VARIABLE_GUID, option);
}

// Where several controls share a prompt, the first in table order is returned.
SETUP_CONTROL_RECORD& ControlNamed(std::string_view prompt) {
    for (const SETUP_PAGE_RECORD* page : gPageTable) {
        for (SETUP_CONTROL_RECORD* control : page->Controls) {
            if (IsPageInUse(*page) && HiiText(control->HiiHandle, control->Prompt) == prompt)
                return *control;
        }
    }
    Fatal("no control is called " + std::string(prompt));
}

SETUP_PAGE_RECORD& PageTitled(std::string_view title) {
    for (SETUP_PAGE_RECORD* page : gPageTable) {
        if (IsPageInUse(*page) && HiiText(page->HiiHandle, page->Title) == title)
            return *page;
    }
    Fatal("no page is called " + std::string(title));
}

// Unlike the lookups of controls and pages, this one has no test for being in use: every entry of
// the variable table counts.
uint32_t VariableNamed(std::u16string_view name) {
    for (uint32_t index = 0; index < GetVariableCount(); ++index) {
        if (BoundedText(gVariableTable[index]->Name) == name)
            return index;
    }
    Fatal("no variable is called " + ToUtf8(name));
}

uint64_t ValueOf(std::string_view prompt) {
    const SETUP_CONTROL_RECORD& control = ControlNamed(prompt);
    // Only as many bytes as the question is wide are asked for, so the rest must already be zero.
    uint64_t value = 0;
    GetCachedValue(control.VariableIndex, GetVarStoreOffset(control), NumberWidth(control), &value);
    return value;
}

EFI_STATUS Change(std::string_view prompt, uint64_t value) {
    const SETUP_CONTROL_RECORD& control = ControlNamed(prompt);
    // The old value has to be saved before the cache is overwritten, and the callback comes last
    // so that it finds the new value in place.
    SaveValueBeforeCallback(&control);
    // The bytes are taken from the low end: 0x102 written to a question of one byte stores 0x02.
    SetCachedValue(control.VariableIndex, GetVarStoreOffset(control), NumberWidth(control), &value);
    const bool hasCallback = (control.Flags & CONTROL_FLAG_CALLBACK) != 0;
    return hasCallback ? InvokeQuestionCallback(control, control.QuestionId, CALLBACK_ACTION_CHANGE) : EFI_SUCCESS;
}

// Replaces the function in the installed protocol itself, so the protocol must be there already,
// and everyone who calls through it gets the recorder from then on.
MessageBoxes& CaptureMessageBoxes() {
    LocateProtocol<POST_SCREEN_SERVICES_PROTOCOL>()->ShowPostMessageBox = RecordMessageBox;
    return gMessageBoxes;
}

} // namespace host
