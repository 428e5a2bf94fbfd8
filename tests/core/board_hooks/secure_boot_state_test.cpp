#include "core/board_hooks/secure_boot_state.h"

#include <gmock/gmock.h>

#include "forms/formsets/setup_assembly.h"
#include "platform/uefi/signature_list.h"
#include "tests/forms/built_in_forms.h"
#include "tests/forms/built_in_forms_data.h"
#include "tests/host/hii.h"
#include "tests/host/variables.h"
#include "tests/support/post_fixture.h"
#include "tests/support/setup_engine.h"

namespace host {
namespace {

constexpr size_t OWNER_SIZE = sizeof(EFI_GUID);

struct ListShape {
    EFI_GUID type = EFI_CERT_SHA256_GUID;
    size_t count = 1;
    uint32_t signatureSize = OWNER_SIZE + 32;
    uint32_t headerSize = 0;
    uint8_t fill = 1;
};

Bytes SignatureList(const ListShape& shape) {
    const auto size = static_cast<uint32_t>(sizeof(EFI_SIGNATURE_LIST) + shape.count * shape.signatureSize);
    const EFI_SIGNATURE_LIST head{shape.type, size, shape.headerSize, shape.signatureSize};
    return Join({AsBytes(head), Bytes(shape.count * shape.signatureSize, shape.fill)});
}

Bytes WithListSize(Bytes list, uint32_t size) {
    CopyBytes(MutableByteSpan(list).subspan(offsetof(EFI_SIGNATURE_LIST, SignatureListSize), sizeof(size)),
              AsBytes(size));
    return list;
}

std::optional<size_t> Count(const Bytes& database) {
    size_t count = 0;
    const EFI_STATUS status = CountSignatureListEntries(database, count);
    EXPECT_TRUE(status == EFI_SUCCESS || status == EFI_VOLUME_CORRUPTED);
    return EFI_ERROR(status) ? std::nullopt : std::optional(count);
}

} // namespace

TEST(SignatureLists, OnlyWellFormedListsAreCounted) {
    const Bytes two = SignatureList({.count = 2});
    const struct {
        const char* what;
        Bytes database;
        std::optional<size_t> count;
    } cases[] = {
        {"two lists", Join({two, SignatureList({.type = EFI_CERT_X509_GUID, .signatureSize = 100})}), 3},
        {"a last list that claims more than is left", Join({two, WithListSize(two, 200)}), 2},
        {"nothing", {}, std::nullopt},
        {"a short head behind a list", Join({two, Bytes(20, 1)}), std::nullopt},
        {"a signature shorter than its owner", SignatureList({.signatureSize = 15}), std::nullopt},
        {"signatures of no size", SignatureList({.signatureSize = 0}), std::nullopt},
        {"a signature beyond its list", WithListSize(SignatureList({.signatureSize = 60}), 60), std::nullopt},
        {"a type that is no certificate", SignatureList({.type = SECURE_BOOT_SETUP_GUID}), std::nullopt},
        {"a list header", SignatureList({.headerSize = 4}), std::nullopt},
        {"too large a database", Join({two, Bytes(0x20000, 0)}), std::nullopt},
    };
    for (const auto& [what, database, count] : cases)
        EXPECT_EQ(Count(database), count) << what;
}

TEST(SignatureLists, EachDatabaseIsComparedWithTheFactorysOwn) {
    const Bytes factory = SignatureList({.count = 2});
    const Bytes own = SignatureList({.fill = 7});
    StoreVariable(u"dbx", EFI_IMAGE_SECURITY_DATABASE_GUID, own);
    StoreVariable(u"db", EFI_IMAGE_SECURITY_DATABASE_GUID, factory);
    StoreVariable(u"dbDefault", EFI_GLOBAL_VARIABLE_GUID, factory);
    StoreVariable(u"KEK", EFI_GLOBAL_VARIABLE_GUID, Join({own, factory}));
    StoreVariable(u"KEKDefault", EFI_GLOBAL_VARIABLE_GUID, factory);
    PublishPackageList(built_in_forms::FIRST_PACKAGE_LIST);
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();

    UpdateSecureVarPresent();
    // dbx, dbt, dbr, db, KEK, PK
    EXPECT_EQ(StoredVariable(u"SecureVarPresent", SECURE_BOOT_SETUP_GUID), Bytes({1, 0, 0, 2, 3, 0}));

    StoreVariable(u"KEK", EFI_GLOBAL_VARIABLE_GUID, SignatureList({.signatureSize = 8}));
    StoreVariable(u"PK", EFI_GLOBAL_VARIABLE_GUID, own);
    UpdateSecureVarPresent();
    EXPECT_EQ(StoredVariable(u"SecureVarPresent", SECURE_BOOT_SETUP_GUID), Bytes({1, 0, 0, 2, 3, 0}))
        << "a damaged database leaves the states as they were";
}

} // namespace host
