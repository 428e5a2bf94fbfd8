/*
 * Tests, checks and stores the passwords behind password questions. Drive passwords go to the
 * drive security code, while others are compared with or written to the question's cached value.
 * WithStoredForm converts typed text to the stored form for both uses, so checking and storing
 * agree on the encoding. The copies made here of encoded or expected passwords are wiped after
 * use.
 */
#include "frontend/binding/password_questions.h"

#include "core/security/drive_passwords.h"
#include "core/security/passwords.h"
#include "core/variables/variable_indexes.h"
#include "forms/controls/callbacks.h"
#include "forms/controls/control_values.h"
#include "forms/ifr/ifr_fields.h"
#include "frontend/binding/question_values.h"
#include "platform/bytes.h"
#include "platform/text.h"

namespace {

// Calls `use` with the password as the question stores it. Nothing comes back when there is no memory.
template <typename Use>
bool WithStoredForm(const SETUP_CONTROL_RECORD& question, std::span<const char16_t> password, Use use) {
    // The width is in bytes, not characters, so a width of 40 covers 20 characters. The password
    // must be filled up to at least that length, because the whole width is taken.
    const size_t width = GetValueWidth(question.Opcode);
    if (!IsEncodedPasswordControl(question)) {
        return use(BytesOfElements(password).first(width));
    }
    const PoolString encoded = EncodePasswordCopy(password.data(), width);
    if (!encoded) {
        return false;
    }
    // The result is kept in a variable so that the encoded copy can be wiped before it is released
    // on return.
    const bool result = use(ByteSpan(reinterpret_cast<const uint8_t*>(encoded.get()), width));
    WipeMemory(encoded.get(), width);
    return result;
}

bool WriteToDriveOrValue(const SETUP_CONTROL_RECORD& question, std::span<const char16_t> password) {
    const EFI_STATUS status = SetHddPasswordFromControl(question, password.data());
    // EFI_UNSUPPORTED means that the question belongs to no drive, and the password goes to the
    // cached value. Any other status is the drive's final answer.
    if (status != EFI_UNSUPPORTED) {
        return !EFI_ERROR(status);
    }
    return WithStoredForm(question, password, [&](ByteSpan stored) {
        return !EFI_ERROR(
            SetCachedValue(question.VariableIndex, GetVarStoreOffset(question), stored.size(), stored.data()));
    });
}

} // namespace

bool IsDrivePassword(const SETUP_CONTROL_RECORD& question) {
    return question.VariableIndex == VARIABLE_DRIVE_SECURITY;
}

bool IgnoresPasswordCase(const SETUP_CONTROL_RECORD& question) {
    return question.VariableIndex == VARIABLE_ENGINE_SETUP || IsDrivePassword(question);
}

bool IsPasswordSet(const SETUP_CONTROL_RECORD& question) {
    // For a drive, success of a query with an empty password counts as set. Query mode is what
    // sets this call apart from the unlocking in CheckQuestionPassword.
    return IsDrivePassword(question) ? !EFI_ERROR(UnlockHddFromControl(question, u"", HddUnlockMode::Query))
                                     : IsStringControlValueSet(question);
}

bool CheckQuestionPassword(const SETUP_CONTROL_RECORD& question, std::span<const char16_t> password) {
    if (IsDrivePassword(question)) {
        return !EFI_ERROR(UnlockHddFromControl(question, password.data(), HddUnlockMode::Unlock));
    }
    std::vector<uint8_t> expected = ReadQuestionBytes(question);
    const bool matches = WithStoredForm(question, password, [&](ByteSpan typed) { return SameBytes(typed, expected); });
    WipeMemory(expected.data(), expected.size());
    return matches;
}

bool StoreQuestionPassword(const SETUP_CONTROL_RECORD& question, std::span<const char16_t> password) {
    // Both saves must come before the write, which replaces the cached value. They are cleared
    // again at the end, whether or not storing succeeded.
    SaveValueBeforeCallback(&question);
    SaveStringBeforeCallback(&question, BoundedText(password));
    bool stored = WriteToDriveOrValue(question, password);
    RefreshHddSecurityVariable();
    // The driver is told only of a password that was stored, and its error then becomes the
    // result.
    if (stored) {
        stored = !EFI_ERROR(TellDriverOfChange(question));
    }
    SaveValueBeforeCallback(nullptr);
    SaveStringBeforeCallback(nullptr, {});
    return stored;
}
