#include "core/security/drive_passwords.h"

#include <algorithm>

#include "core/dialogs/post_boxes.h"
#include "core/logo/graphics_screen.h"
#include "core/post/consoles.h"
#include "core/post/key_input.h"
#include "core/post/post_keys.h"
#include "core/security/drive_list.h"
#include "core/security/password_box.h"
#include "core/security/secret.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_colors.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "forms/formsets/form_strings.h"
#include "forms/ifr/ifr_fields.h"
#include "forms/text/text_browser.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/post_codes.h"
#include "platform/protocols/post_signals.h"
#include "platform/text.h"
#include "platform/variables.h"
#include "resources/strings/post.h"
#include "resources/strings/text_mode.h"

uint16_t gCurrentSecurityDrive = 0;

namespace {

constexpr size_t UNLOCK_TRIES = 3;

bool gDrivesFrozen = false;

EFI_EVENT gReadyEvent = nullptr;
void* gReadyRegistration = nullptr;
bool gIsFirstNotification = false;

void ToDrivePassword(std::u16string_view text, HDD_PASSWORD& password) {
    text = text.substr(0, HDD_PASSWORD_LENGTH);
    std::transform(text.begin(), text.end(), password.Bytes,
                   [](char16_t character) { return static_cast<uint8_t>(ToUpperAscii(character)); });
}

EFI_STATUS UnlockDrive(std::u16string_view text, DRIVE_SECURITY_ENTRY& drive, HDD_PASSWORD_KIND kind) {
    Secret<HDD_PASSWORD> password;
    ToDrivePassword(text, password.value);
    if (EFI_ERROR(drive.Security->Unlock(drive.Security, kind, &password.value))) {
        return EFI_ACCESS_DENIED;
    }
    drive.UnlockPassword = password.value;
    drive.Locked = false;
    drive.UnlockedWithMaster |= kind == HDD_PASSWORD_MASTER;
    return EFI_SUCCESS;
}

bool SetDrivePassword(uint16_t index, std::u16string_view text, HDD_PASSWORD_KIND kind) {
    const DRIVE_SECURITY_ENTRY* drive = GetSecurityDriveEntry(index);
    if (drive == nullptr) {
        TextMessageBox(GetEngineString(STRING_ERROR).get(), GetEngineString(STRING_DRIVE_PASSWORD_UNSUPPORTED).get(),
                       POST_MSGBOX_OK, nullptr);
        return false;
    }
    HDD_SECURITY_PROTOCOL& security = *drive->Security;
    if ((ReadSecurityStatus(security).value_or(HDD_SECURITY_LOCKED) & HDD_SECURITY_LOCKED) != 0) {
        return false;
    }
    if (text.empty()) {
        return !EFI_ERROR(security.DisablePassword(&security, kind, &drive->UnlockPassword));
    }
    Secret<HDD_PASSWORD> password;
    ToDrivePassword(text, password.value);
    return !EFI_ERROR(security.SetPassword(&security, kind, &password.value, 0));
}

HDD_PASSWORD_KIND PasswordKindOf(const SETUP_CONTROL_RECORD& control) {
    return GetVarStoreOffset(control) == offsetof(DRIVE_SECURITY_RECORD, UserPassword) ? HDD_PASSWORD_USER
                                                                                       : HDD_PASSWORD_MASTER;
}

// A value that is too short counts as zero-filled.
DRIVE_SECURITY_RECORD ToRecord(ByteSpan value) {
    DRIVE_SECURITY_RECORD record{};
    CopyBytes(AsMutableBytes(record), value);
    return record;
}

void ReadStateIntoValue(PoolBytes& value, uint16_t drive) {
    DRIVE_SECURITY_RECORD record = ToRecord(value);
    ReadHddSecurityState(record, drive);
    CopyBytes(value, AsBytes(record));
}

void WriteDriveVariable(ByteSpan value) {
    WriteVariable(DRIVE_SECURITY_VARIABLE_NAME, DRIVE_SECURITY_VARIABLE_GUID, VARIABLE_VOLATILE_BOOT, value);
}

size_t ColumnsOf(EFI_STRING_ID id) {
    return GetStringColumns(ENGINE_PACKAGE, id);
}

void AskForPowerCycle(EFI_STRING_ID titleId) {
    const size_t width = ColumnsOf(STRING_DRIVE_NEEDS_POWER_CYCLE);
    ShowPasswordMessage(width, STRING_DRIVE_NEEDS_POWER_CYCLE, DrawPasswordBox(titleId, width),
                        AfterMessage::WaitForEnter);
}

void AskForDrivePassword(DRIVE_SECURITY_ENTRY& drive) {
    const size_t promptWidth = std::max(ColumnsOf(STRING_ENTER_DRIVE_PASSWORD), HDD_PASSWORD_LENGTH);
    const FieldPosition field = DrawPasswordBox(
        drive.DisplayNameId, std::max({ColumnsOf(STRING_ESC_FOR_MASTER_PASSWORD), ColumnsOf(STRING_DRIVE_STAYS_LOCKED),
                                       ColumnsOf(STRING_TYPE_PASSWORD_AGAIN), promptWidth}));

    Secret<char16_t[HDD_PASSWORD_LENGTH + 1]> typed;
    KeptKey nextKey;
    for (size_t tries = UNLOCK_TRIES; tries > 0;) {
        if ((ReadSecurityStatus(*drive.Security).value_or(0) & HDD_SECURITY_ATTEMPTS_USED_UP) != 0) {
            AskForPowerCycle(drive.DisplayNameId);
            return;
        }
        ShowPasswordMessage(promptWidth, STRING_ENTER_DRIVE_PASSWORD, {field.column, field.row - 1},
                            AfterMessage::GoOn);
        if (ReadPasswordText(typed.value, field, nextKey) != EFI_SUCCESS) {
            break;
        }
        if (!EFI_ERROR(UnlockDrive(BoundedText(typed.value), drive, HDD_PASSWORD_USER))) {
            return;
        }
        if (--tries > 0) {
            ShowPasswordMessageUntilTypedAgain(HDD_PASSWORD_LENGTH, STRING_INVALID_PASSWORD, field, nextKey);
        }
    }
    ShowPasswordMessage(HDD_PASSWORD_LENGTH, STRING_DRIVE_STAYS_LOCKED, field, AfterMessage::WaitForEnter);
    ReportErrorCode(POST_ERROR_DRIVE_LOCKED, EFI_ERROR_MAJOR);
}

void PromptDrivePassword(DRIVE_SECURITY_ENTRY& drive) {
    RunPollPostKeysHook();
    ResetConsoleInput();
    SignalEventByProtocolInstall(DRIVE_PROMPT_OPENED_SIGNAL_GUID);
    const ScopedScreenContents screen;
    AskForDrivePassword(drive);
    SignalEventByProtocolInstall(DRIVE_PROMPT_CLOSED_SIGNAL_GUID);
    ClearConsole(TEXT_WHITE);
}

bool AwaitsPrompt(const DRIVE_SECURITY_ENTRY& drive) {
    return drive.Locked && !drive.Prompted;
}

void PromptLockedDrives() {
    const std::span<DRIVE_SECURITY_ENTRY> drives = SecurityDrives();
    if (gDrivesFrozen || std::none_of(drives.begin(), drives.end(), AwaitsPrompt)) {
        return;
    }
    DecodedImage capture = CaptureScreen();
    for (DRIVE_SECURITY_ENTRY& drive : drives) {
        if (AwaitsPrompt(drive)) {
            drive.Prompted = true;
            PromptDrivePassword(drive);
        }
    }
    RestoreCapturedScreen(std::move(capture));
}

PoolArray<EFI_HANDLE> TakeReadyHandles() {
    if (std::exchange(gIsFirstNotification, false)) {
        return LocateHandles(DRIVE_SECURITY_READY_GUID);
    }
    PoolArray<EFI_HANDLE> handles;
    for (EFI_HANDLE handle; (handle = NextNotifiedHandle(gReadyRegistration)) != nullptr && handles.Append(handle);) {
    }
    return handles;
}

void AnnounceDrivesServed(std::span<EFI_HANDLE> readyHandles) {
    for (EFI_HANDLE& handle : readyHandles) {
        InstallProtocol<void>(&handle, nullptr, DRIVE_SECURITY_SERVED_GUID);
    }
    if (const PoolArray<EFI_HANDLE> announced = LocateHandles(DRIVE_SECURITY_DONE_GUID); !announced.empty()) {
        gBS->ReinstallProtocolInterface(announced[0], &DRIVE_SECURITY_DONE_GUID, nullptr, nullptr);
    } else {
        InstallProtocolOnNewHandle<void>(nullptr, DRIVE_SECURITY_DONE_GUID);
    }
}

void EFIAPI OnDriveSecurityReady(EFI_EVENT, void*) {
    if (!VariableExists(DRIVE_SECURITY_VARIABLE_NAME, DRIVE_SECURITY_VARIABLE_GUID)) {
        WriteDriveVariable(AsBytes(DRIVE_SECURITY_RECORD{}));
    }
    PoolArray<EFI_HANDLE> readyHandles = TakeReadyHandles();
    if (readyHandles.empty()) {
        return;
    }
    EnumerateSecurityDrives();
    PromptLockedDrives();
    WriteDriveVariable(AsBytes(DRIVE_SECURITY_RECORD{.DriveCount = gSecurityDriveCount}));

    // The partitions of a drive could not be read while it was locked.
    for (const DRIVE_SECURITY_ENTRY& drive : SecurityDrives()) {
        gBS->ConnectController(drive.Handle, nullptr, nullptr, true);
    }
    AnnounceDrivesServed(readyHandles);
}

} // namespace

bool RegisterDriveSecurityNotify() {
    if (gReadyEvent != nullptr || !EFI_ERROR(NotifyOnProtocolInstall(DRIVE_SECURITY_READY_GUID, OnDriveSecurityReady,
                                                                     nullptr, &gReadyEvent, &gReadyRegistration))) {
        gIsFirstNotification = true;
        gBS->SignalEvent(gReadyEvent);
    }
    return false;
}

void EFIAPI CheckDriveFreezeState() {
    if (gDrivesFrozen) {
        return;
    }
    for (const EFI_HANDLE handle : LocateHandles<HDD_SECURITY_PROTOCOL>()) {
        auto* security = HandleProtocol<HDD_SECURITY_PROTOCOL>(handle);
        gDrivesFrozen |= security != nullptr && security->Freeze(security) == EFI_SUCCESS;
    }
}

void ReadHddSecurityState(DRIVE_SECURITY_RECORD& record, uint16_t drive) {
    const DRIVE_SECURITY_ENTRY* entry = GetSecurityDriveEntry(drive);
    gCurrentSecurityDrive = drive;
    if (entry == nullptr) {
        return;
    }
    const uint16_t status = ReadSecurityStatus(*entry->Security).value_or(0);
    record.Supported = (status & HDD_SECURITY_SUPPORTED) != 0;
    record.Enabled = (status & HDD_SECURITY_ENABLED) != 0;
    record.Locked = (status & HDD_SECURITY_LOCKED) != 0;
    record.Frozen = (status & HDD_SECURITY_FROZEN) != 0;

    uint32_t passwords = 0;
    if (!EFI_ERROR(entry->Security->GetPasswordStatus(entry->Security, &passwords))) {
        record.UserPasswordInstalled = (passwords & HDD_USER_PASSWORD_INSTALLED) != 0;
        record.MasterPasswordInstalled = (passwords & HDD_MASTER_PASSWORD_INSTALLED) != 0;
        record.ShowMasterPassword = record.Locked || entry->UnlockedWithMaster || !record.UserPasswordInstalled;
    }
}

EFI_STRING_ID RefreshIdeSecDevEntry(uint16_t drive) {
    PoolBytes value;
    if (!EFI_ERROR(ReadVariable(DRIVE_SECURITY_VARIABLE_NAME, DRIVE_SECURITY_VARIABLE_GUID, value))) {
        ReadStateIntoValue(value, drive);
        WriteDriveVariable(value);
    }
    const DRIVE_SECURITY_ENTRY* entry = GetSecurityDriveEntry(drive);
    return entry != nullptr ? entry->DisplayNameId : 0;
}

void RefreshHddSecurityVariable() {
    PoolBytes value = GetCachedVariableCopy(VARIABLE_DRIVE_SECURITY);
    if (!value.empty()) {
        ReadStateIntoValue(value, gCurrentSecurityDrive);
        SetCachedValue(VARIABLE_DRIVE_SECURITY, 0, value.size(), value.data());
        RequestTextBrowserRedraw();
    }
}

EFI_STATUS UnlockHddFromControl(const SETUP_CONTROL_RECORD& control, const char16_t* password, HddUnlockMode mode) {
    const PoolBytes value = GetCachedVariableCopy(VARIABLE_DRIVE_SECURITY);
    if (value.empty()) {
        return EFI_NOT_FOUND;
    }
    const DRIVE_SECURITY_RECORD record = ToRecord(value);
    const HDD_PASSWORD_KIND kind = PasswordKindOf(control);
    if (!record.Enabled || (kind == HDD_PASSWORD_MASTER && !record.MasterPasswordInstalled)) {
        return EFI_UNSUPPORTED;
    }
    if (mode == HddUnlockMode::Query) {
        return EFI_SUCCESS;
    }
    DRIVE_SECURITY_ENTRY* drive = GetSecurityDriveEntry(gCurrentSecurityDrive);
    return drive != nullptr && !EFI_ERROR(UnlockDrive(TextView(password), *drive, kind)) ? EFI_SUCCESS
                                                                                         : EFI_UNSUPPORTED;
}

EFI_STATUS SetHddPasswordFromControl(const SETUP_CONTROL_RECORD& control, const char16_t* password) {
    if (control.VariableIndex != VARIABLE_DRIVE_SECURITY) {
        return EFI_UNSUPPORTED;
    }
    return SetDrivePassword(gCurrentSecurityDrive, TextView(password), PasswordKindOf(control)) ? EFI_SUCCESS
                                                                                                : EFI_DEVICE_ERROR;
}
