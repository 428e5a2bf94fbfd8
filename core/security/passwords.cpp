#include "core/security/passwords.h"

#include <algorithm>
#include <array>

#include "core/hooks/hooks.h"
#include "core/post/key_input.h"
#include "core/post/post_keys.h"
#include "core/post/post_services.h"
#include "core/security/password_box.h"
#include "core/security/secret.h"
#include "core/strings/hii_strings.h"
#include "core/text/text_conversions.h"
#include "core/util/events.h"
#include "core/variables/value_cache.h"
#include "forms/formsets/form_strings.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/ifr/ifr_fields.h"
#include "platform/build_settings.h"
#include "platform/debug.h"
#include "platform/protocols/post_codes.h"
#include "platform/protocols/post_signals.h"
#include "platform/variables.h"
#include "resources/strings/post.h"
#include "resources/strings/text_mode.h"

ACCESS_LEVEL gAccessLevel = ACCESS_LEVEL_NONE;

namespace {

constexpr size_t PASSWORD_TRIES = 3;
constexpr size_t PASSWORD_SIZE = SETUP_PASSWORD_LENGTH * sizeof(char16_t);

// Otherwise a password could be stored with a first character of zero, which reads as no password.
static_assert(PASSWORD_MULTIPLIER > u'~');

using PasswordText = std::array<char16_t, SETUP_PASSWORD_LENGTH + 1>;

// The two stored passwords; neither is set when the variable has the wrong size.
class StoredPasswords {
public:
    StoredPasswords() : m_variable(ReadEngineSetupVariable()) {}
    ~StoredPasswords() { WipeMemory(m_variable.data(), m_variable.size()); }

    // Empty for a password that is not set.
    ByteSpan User() const { return At(offsetof(ENGINE_SETUP_VARIABLE, UserPassword)); }
    ByteSpan Administrator() const { return At(offsetof(ENGINE_SETUP_VARIABLE, AdministratorPassword)); }

private:
    ByteSpan At(size_t offset) const {
        if (m_variable.size() != sizeof(ENGINE_SETUP_VARIABLE)) {
            return {};
        }
        const ByteSpan field = ByteSpan(m_variable).subspan(offset, PASSWORD_SIZE);
        return std::all_of(field.begin(), field.end(), [](uint8_t byte) { return byte == 0; }) ? ByteSpan() : field;
    }

    PoolBytes m_variable;
};

// A password may be stored in either form. Upper-cases the typed text.
ACCESS_LEVEL CheckTypedPassword(PasswordText& typed) {
    Secret<PasswordText> encoded;
    encoded.value = typed;
    RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, encoded.value.data(), PASSWORD_SIZE);
    UpcaseStringN(typed.data(), SETUP_PASSWORD_LENGTH);
    const auto matches = [&](ByteSpan password) {
        return SameBytes(password, AsBytes(typed).first(PASSWORD_SIZE)) ||
               SameBytes(password, AsBytes(encoded.value).first(PASSWORD_SIZE));
    };

    const StoredPasswords stored;
    if (matches(stored.Administrator())) {
        return ACCESS_LEVEL_ADMINISTRATOR;
    }
    if (!matches(stored.User())) {
        return ACCESS_LEVEL_NONE;
    }
    // Nobody could ever change the settings if a lone user password gave only user access.
    return stored.Administrator().empty() ? ACCESS_LEVEL_ADMINISTRATOR : ACCESS_LEVEL_USER;
}

ACCESS_LEVEL AskUntilRightOrOutOfTries(FieldPosition field, size_t tries) {
    Secret<PasswordText> typed;
    KeptKey nextKey;
    while (tries > 0) {
        if (ReadPasswordText(typed.value, field, nextKey) == EFI_ABORTED) {
            continue;
        }
        if (const ACCESS_LEVEL level = CheckTypedPassword(typed.value); level != ACCESS_LEVEL_NONE) {
            return level;
        }
        if (--tries > 0) {
            ShowPasswordMessageUntilTypedAgain(SETUP_PASSWORD_LENGTH, STRING_INVALID_PASSWORD, field, nextKey);
        } else {
            ShowPasswordMessage(SETUP_PASSWORD_LENGTH, STRING_INVALID_PASSWORD, field, AfterMessage::GoOn);
        }
    }
    return ACCESS_LEVEL_NONE;
}

void GrantAccess(ACCESS_LEVEL level) {
    ClearScreen();
    FlushScreen();
    SetAccessLevel(level);
    SignalEventByProtocolInstall(level == ACCESS_LEVEL_USER ? USER_PASSWORD_SIGNAL_GUID
                                                            : ADMINISTRATOR_PASSWORD_SIGNAL_GUID);
}

void RefuseAccess(FieldPosition field) {
    SignalEventByProtocolInstall(INVALID_PASSWORD_SIGNAL_GUID);
    ReportErrorCode(POST_ERROR_INVALID_PASSWORD, EFI_ERROR_MAJOR);
    ShowPasswordMessage(SETUP_PASSWORD_LENGTH, STRING_INVALID_PASSWORD, field, AfterMessage::GoOn);
}

// Sets the access level, unless every try fails.
void PasswordPrompt(size_t tries) {
    SignalEventByProtocolInstall(PASSWORD_PROMPT_OPENED_SIGNAL_GUID);
    ReportProgressCode(POST_PROGRESS_PASSWORD_PROMPT);
    // A hot key that already waits still counts once the password is given.
    RunPollPostKeysHook();
    ResetConsoleInput();

    const ScopedScreenContents screen;
    const size_t width =
        std::max({GetStringColumns(ENGINE_PACKAGE, STRING_INVALID_PASSWORD),
                  GetStringColumns(ENGINE_PACKAGE, STRING_TYPE_PASSWORD_AGAIN), SETUP_PASSWORD_LENGTH});
    const FieldPosition field = DrawPasswordBox(STRING_ENTER_PASSWORD, width);
    if (const ACCESS_LEVEL level = AskUntilRightOrOutOfTries(field, tries); level != ACCESS_LEVEL_NONE) {
        GrantAccess(level);
    } else {
        RefuseAccess(field);
    }
    SignalEventByProtocolInstall(PASSWORD_PROMPT_CLOSED_SIGNAL_GUID);
}

void RequirePassword(PASSWORD_PROMPT_KIND kind) {
    size_t tries = PASSWORD_TRIES;
    if (const auto* replacement = FindPostScreenOverride()) {
        SetAccessLevel(static_cast<ACCESS_LEVEL>(replacement->PasswordPrompt(kind, &tries, 0)));
    } else {
        PasswordPrompt(tries);
    }
    // Only a reset ends this.
    while (gAccessLevel == ACCESS_LEVEL_NONE) {
        ReadConsoleCharacter();
    }
}

// Fills a variable that is too short up to its full size with what it held.
EFI_STATUS StoreEngineSetupVariableAtFullSize() {
    if (ReadVariableByIndex(VARIABLE_ENGINE_SETUP).size() >= sizeof(ENGINE_SETUP_VARIABLE)) {
        return EFI_SUCCESS;
    }
    Secret<ENGINE_SETUP_VARIABLE> variable;
    CopyBytes(AsMutableBytes(variable.value), GetCachedVariableCopy(VARIABLE_ENGINE_SETUP));
    const EFI_STATUS status = WriteVariableByIndex(VARIABLE_ENGINE_SETUP, AsBytes(variable.value));
    for (ValueCache* defaults : {&gMfgDefaultsCache, &gStdDefaultsCache}) {
        if (VARIABLE_ENGINE_SETUP < defaults->size()) {
            ReloadCacheEntry((*defaults)[VARIABLE_ENGINE_SETUP], VARIABLE_ENGINE_SETUP);
        }
    }
    return status;
}

} // namespace

EFI_STATUS SetAccessLevel(ACCESS_LEVEL level) {
    gAccessLevel = level;
    if (level == ACCESS_LEVEL_NONE) {
        return EFI_SUCCESS;
    }
    const uint8_t isUser = level == ACCESS_LEVEL_USER;
    return WriteVariable(u"SystemAccess", SYSTEM_ACCESS_VARIABLE_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(isUser));
}

PoolBytes ReadEngineSetupVariable() {
    PoolBytes cached = GetCachedVariableCopy(VARIABLE_ENGINE_SETUP);
    return cached.size() == sizeof(ENGINE_SETUP_VARIABLE) ? std::move(cached)
                                                          : ReadVariableByIndex(VARIABLE_ENGINE_SETUP);
}

QUIET_BOOT_MODE ReadQuietBootMode() {
    return ReadAt<QUIET_BOOT_MODE>(ReadEngineSetupVariable(), offsetof(ENGINE_SETUP_VARIABLE, QuietBootMode))
        .value_or(QUIET_BOOT_OFF);
}

uint32_t GetPasswordState() {
    const StoredPasswords stored;
    return (stored.User().empty() ? 0 : PASSWORD_STATE_USER) |
           (stored.Administrator().empty() ? 0 : PASSWORD_STATE_ADMINISTRATOR);
}

void EncodePassword(char16_t* password, size_t size) {
    const size_t length = size / sizeof(char16_t);
    UpcaseStringN(password, length);
    for (size_t index = 0; index < length; ++index) {
        password[index] ^= static_cast<char16_t>((index + 1) * PASSWORD_MULTIPLIER);
    }
}

PoolString EncodePasswordCopy(const char16_t* password, size_t size) {
    const size_t length = size / sizeof(char16_t);
    PoolString copy = MakePoolBuffer<char16_t>(length + 1);
    if (copy && TextView(password).copy(copy.get(), length) > 0) {
        RunHookWithArgs(HOOK_ENCODE_PASSWORD, EncodePassword, copy.get(), size);
    }
    return copy;
}

bool IsStringControlValueSet(const SETUP_CONTROL_RECORD& control) {
    char16_t first = 0;
    return GetMaximumValue(control.Opcode) > 0 &&
           !EFI_ERROR(GetCachedValue(control.VariableIndex, GetVarStoreOffset(control), sizeof(first), &first)) &&
           first != 0;
}

bool PostPasswordCheck() {
    if (gAccessLevel != ACCESS_LEVEL_NONE || (GetPasswordState() & PASSWORD_STATE_USER) == 0) {
        return false;
    }
    RequirePassword(PASSWORD_PROMPT_BOOT);
    return true;
}

void SetupPasswordCheck() {
    // Another driver can open setup before POST has come to its prompt, which would then find the level set.
    if (!gKeyPollingStarted) {
        PostPasswordCheck();
    }
    if (gAccessLevel != ACCESS_LEVEL_NONE) {
        return;
    }
    if ((GetPasswordState() & PASSWORD_STATE_ADMINISTRATOR) == 0) {
        SetAccessLevel(ACCESS_LEVEL_ADMINISTRATOR);
    } else {
        RequirePassword(PASSWORD_PROMPT_SETUP);
    }
}

EFI_STATUS InitializeSetupVariables() {
    const EFI_STATUS status = OpenSetupForms();
    return EFI_ERROR(status) ? status : StoreEngineSetupVariableAtFullSize();
}
