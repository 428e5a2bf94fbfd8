#include "core/board_hooks/secure_boot_state.h"

#include <algorithm>
#include <array>

#include "core/variables/value_cache.h"
#include "forms/browser/browser_callback.h"
#include "forms/browser/driver_call.h"
#include "forms/formsets/setup_assembly.h"
#include "forms/storage/config_text.h"
#include "platform/build_settings.h"
#include "platform/protocol.h"
#include "platform/protocols/board_security.h"
#include "platform/text.h"
#include "platform/uefi/signature_list.h"
#include "platform/variables.h"

namespace {

constexpr char16_t STATE_VARIABLE_NAME[] = u"SecureVarPresent";

constexpr size_t MAX_DATABASE_SIZE = 0x20000;
constexpr size_t OWNER_SIZE = sizeof(EFI_GUID);
constexpr size_t MIN_LIST_SIZE = sizeof(EFI_SIGNATURE_LIST) + OWNER_SIZE + 1;
constexpr size_t MIN_KEY_LIST_SIZE = sizeof(EFI_SIGNATURE_LIST) + OWNER_SIZE + SHA256_DIGEST_SIZE;

constexpr EFI_GUID SIGNATURE_TYPES[] = {
    EFI_CERT_X509_SHA256_GUID,    EFI_CERT_X509_SHA384_GUID,  EFI_CERT_X509_SHA512_GUID,
    EFI_CERT_SHA256_GUID,         EFI_CERT_X509_GUID,         EFI_CERT_RSA2048_GUID,
    EFI_CERT_RSA2048_SHA256_GUID, EFI_CERT_RSA2048_SHA1_GUID, EFI_CERT_EXTERNAL_MANAGEMENT_GUID,
};

struct KeyDatabase {
    const char16_t* name;
    EFI_GUID guid;
    const char16_t* defaultName;
};

// In the order of their bytes in "SecureVarPresent".
constexpr std::array<KeyDatabase, 6> KEY_DATABASES{{
    {u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbxDefault"},
    {u"dbt", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbtDefault"},
    {u"dbr", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbrDefault"},
    {u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, u"dbDefault"},
    {u"KEK", EFI_GLOBAL_VARIABLE_GUID, u"KEKDefault"},
    {u"PK", EFI_GLOBAL_VARIABLE_GUID, u"PKDefault"},
}};

using KeyDatabaseStates = std::array<KeyDatabaseState, KEY_DATABASES.size()>;
using Digest = std::array<uint8_t, SHA256_DIGEST_SIZE>;

constexpr Digest ParseDigest(std::string_view hex) {
    Digest digest{};
    for (size_t index = 0; index < digest.size(); ++index) {
        digest[index] = HexDigitValue(hex.at(2 * index)).value() << 4 | HexDigitValue(hex.at(2 * index + 1)).value();
    }
    return digest;
}

constexpr Digest TEST_KEY_DIGESTS[] = {ParseDigest(TEST_PLATFORM_KEY_DIGEST), ParseDigest(TEST_EXCHANGE_KEY_DIGEST)};

bool IsWellFormed(const EFI_SIGNATURE_LIST& list) {
    return std::count(std::begin(SIGNATURE_TYPES), std::end(SIGNATURE_TYPES), list.SignatureType) != 0 &&
           list.SignatureListSize >= MIN_LIST_SIZE && list.SignatureHeaderSize == 0 &&
           list.SignatureSize >= OWNER_SIZE && list.SignatureSize <= list.SignatureListSize - sizeof(list);
}

// Calls `visit(head, bytes from the head on)` for each list until it returns false. A list that reaches beyond the end
// of the database ends the walk; one that is malformed fails it.
template <typename Visitor>
EFI_STATUS WalkSignatureLists(ByteSpan database, Visitor visit) {
    while (!database.empty()) {
        const auto list = ReadAt<EFI_SIGNATURE_LIST>(database);
        if (list && list->SignatureListSize > database.size()) {
            break;
        }
        if (!list || !IsWellFormed(*list)) {
            return EFI_VOLUME_CORRUPTED;
        }
        if (!visit(*list, database)) {
            break;
        }
        database = database.subspan(list->SignatureListSize);
    }
    return EFI_SUCCESS;
}

bool HoldsLists(ByteSpan database, ByteSpan lists) {
    bool found = false;
    WalkSignatureLists(database, [&](const EFI_SIGNATURE_LIST&, ByteSpan rest) {
        found = lists.size() <= rest.size() && SameBytes(rest.first(lists.size()), lists);
        return !found;
    });
    return found;
}

bool IsTestKey(ByteSpan key) {
    auto* hasher = LocateProtocol<DIGEST_PROTOCOL>();
    const uint8_t* data = key.data();
    const size_t size = key.size();
    Digest digest{};
    return hasher != nullptr && !EFI_ERROR(hasher->Hash(hasher, &DIGEST_SHA256_GUID, 1, &data, &size, digest.data())) &&
           std::count(std::begin(TEST_KEY_DIGESTS), std::end(TEST_KEY_DIGESTS), digest) != 0;
}

// Only the first key of each list is looked at.
bool HoldsTestKey(ByteSpan database) {
    bool found = false;
    WalkSignatureLists(database, [&](const EFI_SIGNATURE_LIST& list, ByteSpan rest) {
        if (list.SignatureListSize < MIN_KEY_LIST_SIZE) {
            return false;
        }
        found = (list.SignatureType == EFI_CERT_X509_GUID || list.SignatureType == EFI_CERT_RSA2048_GUID) &&
                IsTestKey(rest.subspan(sizeof(list) + OWNER_SIZE, list.SignatureSize - OWNER_SIZE));
        return !found;
    });
    return found;
}

// Nothing for a database that is damaged or cannot be read.
std::optional<KeyDatabaseState> ExamineKeyDatabase(const KeyDatabase& variable) {
    if (!VariableExists(variable.name, variable.guid)) {
        return KeyDatabaseState::Missing;
    }
    PoolBytes database;
    ReadVariable(variable.name, variable.guid, database);
    if (size_t count = 0; EFI_ERROR(CountSignatureListEntries(database, count))) {
        return std::nullopt;
    }
    if (HoldsTestKey(database)) {
        return KeyDatabaseState::TestKey;
    }
    PoolBytes factory;
    if (EFI_ERROR(ReadVariable(variable.defaultName, EFI_GLOBAL_VARIABLE_GUID, factory)) ||
        !HoldsLists(database, factory)) {
        return KeyDatabaseState::Custom;
    }
    return database.size() > factory.size() ? KeyDatabaseState::FactoryAndMore : KeyDatabaseState::Factory;
}

void SetBrowserDataFromBuffer(ByteSpan value, const EFI_GUID& guid, const char16_t* name) {
    ConfigText blocks;
    blocks.AppendBlock(value);
    if (const PoolString text = blocks.Failed() ? nullptr : DuplicateText(blocks.View().substr(1))) {
        size_t size = blocks.View().size() * sizeof(char16_t);
        BrowserCallback(nullptr, &size, text.get(), false, &guid, name);
    }
}

template <typename Value>
void ShowInForms(const char16_t* name, const EFI_GUID& guid) {
    if (const std::optional<Value> value = ReadVariableAs<Value>(name, guid)) {
        SetBrowserDataFromBuffer(AsBytes(*value), guid, name);
    }
}

void ReadSecureBootState() {
    const ScopedFlag inCallback(gInCallback);
    // What the firmware reports is no edit of the user's.
    const bool valueChanged = gValueChanged;
    ShowInForms<KeyDatabaseStates>(STATE_VARIABLE_NAME, SECURE_BOOT_SETUP_GUID);
    for (const char16_t* name : {u"SetupMode", u"SecureBoot", u"VendorKeys", u"AuditMode", u"DeployedMode"}) {
        ShowInForms<uint8_t>(name, EFI_GLOBAL_VARIABLE_GUID);
    }
    gValueChanged = valueChanged;
}

} // namespace

EFI_STATUS CountSignatureListEntries(std::span<const uint8_t> database, size_t& count) {
    count = 0;
    if (database.size() > MAX_DATABASE_SIZE) {
        return EFI_VOLUME_CORRUPTED;
    }
    const EFI_STATUS status = WalkSignatureLists(database, [&](const EFI_SIGNATURE_LIST& list, ByteSpan) {
        count += AlignUp(list.SignatureListSize - sizeof(list), list.SignatureSize) / list.SignatureSize;
        return true;
    });
    return count == 0 ? EFI_VOLUME_CORRUPTED : status;
}

void UpdateSecureVarPresent() {
    KeyDatabaseStates states{};
    for (size_t index = 0; index < states.size(); ++index) {
        const std::optional<KeyDatabaseState> state = ExamineKeyDatabase(KEY_DATABASES[index]);
        if (!state) {
            return;
        }
        states[index] = *state;
    }
    WriteVariable(STATE_VARIABLE_NAME, SECURE_BOOT_SETUP_GUID, VARIABLE_VOLATILE_BOOT, AsBytes(states));
    ReadSecureBootState();
}
