/*
 * Checks how variable values move between storage, the default caches and the current cache. The
 * helpers build NVAR records byte by byte, so that the first tests can feed the default stores and
 * the record search with linked, damaged and unrelated records. The fixture starts the full board,
 * enters setup and clears the traces of doing so; its tests then change cached values and read the
 * list of variable writes to tell what reached storage.
 */
#include "core/variables/value_cache.h"

#include <gmock/gmock.h>

#include "core/boot/boot_options.h"
#include "core/boot/legacy_groups.h"
#include "core/setup_data/setup_data.h"
#include "core/variables/default_caches.h"
#include "core/variables/user_defaults.h"
#include "platform/protocols/engine_setup_variable.h"
#include "tests/forms/built_in_forms.h"
#include "tests/forms/built_in_forms_data.h"
#include "tests/host/hii.h"
#include "tests/host/variables.h"
#include "tests/support/setup_engine.h"

using namespace host;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr EFI_GUID SETUP_GUID = built_in_forms::SetupVariable::GUID;
constexpr size_t TENTH = offsetof(built_in_forms::SetupVariable, Tenth);

Bytes Join(std::initializer_list<ByteSpan> parts) {
    Bytes joined;
    for (const ByteSpan part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

enum class Link { None, ToNext };

// With NVAR_EXTENDED_HEAD the record gets a checksum, which is its third byte from the end.
Bytes NvarRecord(uint8_t attributes, ByteSpan body, Link link = Link::None) {
    const bool summed = (attributes & NVAR_EXTENDED_HEAD) != 0;
    const Bytes extension = summed ? Bytes{NVAR_EXTENDED_CHECKSUM, 0, 4, 0} : Bytes{};
    const auto size = static_cast<uint16_t>(10 + body.size() + extension.size());
    // The head takes 10 bytes: 4 of signature, 2 of size, 3 of link and 1 of attributes. A link
    // counts from the start of its own record, so the record's size as link points at the record
    // directly behind it.
    const uint32_t tail = (link == Link::ToNext ? size : NVAR_NO_LINK) | attributes << 24;
    Bytes record = Join({AsBytes("NVAR").first(4), AsBytes(size), AsBytes(tail), body, extension});
    // The sum takes in the size and everything from the attributes at byte 9 on, while the
    // checksum itself is still 0; signature and link stay out. Negating it makes the total 0
    // modulo 256: a sum of 0xF0 gives a checksum of 0x10.
    if (summed)
        record[size - 3] = -(Sum8(AsBytes(size)) + Sum8(ByteSpan(record).subspan(9)));
    return record;
}

constexpr uint8_t HEAD = NVAR_VALID | NVAR_GUID_INLINE | NVAR_ASCII_NAME;
constexpr uint8_t VERSION = NVAR_VALID | NVAR_DATA_ONLY | NVAR_EXTENDED_HEAD;

Bytes SetupWithTenth(uint8_t value) {
    Bytes setup(TENTH + 1);
    setup[TENTH] = value;
    return setup;
}

uint8_t DefaultOfTenth(ValueCache& cache) {
    // The caches must be rebuilt before the read, or the value would come from the stores as they
    // were at the last call.
    EXPECT_EQ(InitializeDefaultValueCaches(), EFI_SUCCESS);
    return cache[VARIABLE_SETUP][TENTH];
}

void StartSmallBoard() {
    PublishPackageList(built_in_forms::FIRST_PACKAGE_LIST);
    ASSERT_EQ(StartDriver(built_in_forms::SETUP_DATA), EFI_SUCCESS);
    EnterEngineSetup();
}

class ValueCacheTest : public testing::Test {
protected:
    ValueCacheTest() {
        StoreVariable(u"PlatformLangCodes", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes("en-US;fr-FR;chs")));
        StoreVariable(u"PlatformLang", EFI_GLOBAL_VARIABLE_GUID, ToBytes(AsBytes("en-US")));
        StartBoardAndDriver();
        EnterEngineSetup();
        // Start and entry may write variables and set the flag themselves, so both are reset for
        // the tests to see their own effects alone.
        VariableWrites().clear();
        gValueChanged = false;
    }
};

} // namespace

TEST(Defaults, AStoreOverridesTheFormsWhichOverrideStorage) {
    // The variable is one byte longer than the values in the records below; the 0x55 shows later
    // that a short record leaves the rest alone.
    StoreVariable(u"Setup", SETUP_GUID, Join({SetupWithTenth(1), Bytes{0x55}}));
    StartSmallBoard();
    EXPECT_EQ(DefaultOfTenth(gStdDefaultsCache), 2);

    // The head names the variable and holds 3; the data-only record that it links to holds the
    // newer 4, which wins.
    Bytes store =
        Join({NvarRecord(HEAD, Join({AsBytes(SETUP_GUID), AsBytes("Setup"), SetupWithTenth(3)}), Link::ToNext),
              NvarRecord(VERSION, SetupWithTenth(4))});
    StoreVariable(u"StdDefaults", DEFAULTS_VARIABLE_GUID, store);
    EXPECT_EQ(DefaultOfTenth(gStdDefaultsCache), 4);
    EXPECT_EQ(gStdDefaultsCache[VARIABLE_SETUP][TENTH + 1], 0x55) << "a short value covers only the start";
    EXPECT_EQ(DefaultOfTenth(gMfgDefaultsCache), 0);

    // One flipped bit in the checksum invalidates the newer record, so the value falls back to the
    // 3 in the head.
    store[store.size() - 3] ^= 1;
    StoreVariable(u"StdDefaults", DEFAULTS_VARIABLE_GUID, store);
    StoreVariable(u"MfgDefaults", DEFAULTS_VARIABLE_GUID, store);
    EXPECT_EQ(DefaultOfTenth(gStdDefaultsCache), 3);
    EXPECT_EQ(DefaultOfTenth(gMfgDefaultsCache), 3);
    EXPECT_EQ(ValueOf("Tenth"), 1);
}

TEST(Defaults, AStoreCannotPlantAPassword) {
    using Variable = built_in_forms::EngineSetupVariable;
    const Bytes planted(sizeof(Variable), 0x41);
    StoreVariable(u"StdDefaults", DEFAULTS_VARIABLE_GUID,
                  NvarRecord(HEAD, Join({AsBytes(Variable::GUID), AsBytes("QOBRVSSetup"), planted})));
    StartSmallBoard();
    // The last byte shows that the record was read. The bytes before it must be 0 although the
    // record holds 0x41 throughout.
    EXPECT_EQ(ToBytes(gCurrentValueCache[VARIABLE_ENGINE_SETUP]), Join({Bytes(sizeof(Variable) - 1), Bytes{0x41}}));
}

TEST(NvarStore, FindsOnlyIntactValidVariables) {
    // GUID indexes count back from the end of the image: 0 is the last entry, and the 1 in the
    // wanted record means the entry before it, SETUP_GUID.
    const Bytes guidTable = Join({AsBytes(SETUP_GUID), AsBytes(EFI_GUID{})});
    const Bytes wanted = NvarRecord(NVAR_VALID, Join({Bytes{1}, AsBytes(u"Name"), Bytes{7, 8}}));
    const Bytes inlineName = Join({AsBytes(SETUP_GUID), AsBytes("Name"), Bytes{9}});
    // This name begins with the wanted one, so a comparison of the first four characters alone
    // would return its 9.
    const Bytes first = NvarRecord(HEAD, Join({AsBytes(SETUP_GUID), AsBytes("Names"), Bytes{9}}));
    Bytes hugeExtension = NvarRecord(HEAD | NVAR_EXTENDED_HEAD, inlineName);
    // The last two bytes are the extension's size, low byte first, so 4 becomes 0x7F04, far more
    // than the record holds.
    hugeExtension.back() = 0x7F;
    // Where found is true, the search must skip the odd record and reach the wanted one behind it.
    // A record without body and erased space end the search instead.
    const struct {
        const char* what;
        Bytes before;
        bool found;
    } cases[] = {
        {"nothing", {}, true},
        {"a deleted head", NvarRecord(HEAD & ~NVAR_VALID, inlineName), true},
        {"a name without end", NvarRecord(HEAD, ByteSpan(inlineName).first(20)), true},
        {"a GUID beyond the image", NvarRecord(NVAR_VALID, Join({Bytes{200}, AsBytes(u"Name")})), true},
        {"an extension beyond the record", hugeExtension, true},
        {"a record without body", NvarRecord(HEAD, {}), false},
        {"erased space", Bytes(16, 0xFF), false},
    };
    for (const auto& [what, before, found] : cases) {
        const Bytes image = Join({first, before, wanted, guidTable});
        const NVAR_STORE_CONTEXT store = InitNvarStore(image);
        size_t size = 0;
        // The first call only asks for the size. If nothing is found, the size stays 0 and the
        // data below stays empty.
        EXPECT_EQ(NvarGetVariable(u"Name", &SETUP_GUID, &size, nullptr, store),
                  found ? EFI_BUFFER_TOO_SMALL : EFI_NOT_FOUND)
            << what;
        Bytes data(size);
        NvarGetVariable(u"Name", &SETUP_GUID, &size, data.data(), store);
        EXPECT_EQ(data, found ? Bytes({7, 8}) : Bytes{}) << what;
    }
}

TEST_F(ValueCacheTest, OnlyTheLanguageReachesStorageAtOnce) {
    Change("Fast Boot", 1);
    Change("System Language", 2);
    EXPECT_THAT(VariableWrites(), ElementsAre("PlatformLang"));
    EXPECT_EQ(StoredVariable(u"PlatformLang"), ToBytes(AsBytes("chs")));
    EXPECT_EQ(ValueOf("System Language"), 2);

    // The three codes in PlatformLangCodes are numbered 0 to 2, so 3 must be refused without
    // touching cache or storage.
    const uint16_t beyond = 3;
    EXPECT_EQ(SetCachedValue(VARIABLE_LANGUAGE, 0, sizeof(beyond), &beyond), EFI_INVALID_PARAMETER);
    EXPECT_EQ(VariableWrites().size(), 1);
    EXPECT_EQ(ValueOf("System Language"), 2);
}

TEST_F(ValueCacheTest, AWriteGrowsItsEntryAndAReadBeyondItGivesZeros) {
    uint32_t value = 0x04030201;
    EXPECT_EQ(SetCachedValue(VARIABLE_DELETE_DRIVER_OPTION, 10, sizeof(value), &value), EFI_SUCCESS);
    EXPECT_EQ(gCurrentValueCache[VARIABLE_DELETE_DRIVER_OPTION].size(), 14);
    EXPECT_FALSE(gValueChanged) << "a selector is no setting";
    // Offsets 10 to 13 hold 01 02 03 04, so 4 bytes from offset 12 are 03 04 and two zeros for
    // what lies past the end.
    EXPECT_EQ(CopyValueInCache(CacheAccess::Read, gCurrentValueCache, VARIABLE_DELETE_DRIVER_OPTION, 12, 4, &value),
              EFI_SUCCESS);
    EXPECT_EQ(value, 0x0403);
    EXPECT_EQ(GetCachedValue(GetVariableCount(), 0, sizeof(value), &value), EFI_INVALID_PARAMETER);

    SetCachedValueQuiet(VARIABLE_SETUP, 0, sizeof(value), &value);
    EXPECT_FALSE(gValueChanged);
    // This repeats the value of the quiet write, yet the flag goes up: it follows the call, not a
    // difference in the bytes.
    SetCachedValue(VARIABLE_SETUP, 0, sizeof(value), &value);
    EXPECT_TRUE(gValueChanged);
}

TEST_F(ValueCacheTest, AWriteKeepsTheStoredAttributesAndSparesAReadOnlyVariable) {
    // An existing variable cannot be stored with other attributes, so it has to go first. The
    // refresh then brings the cache in line with storage.
    DeleteVariable(u"Timeout", EFI_GLOBAL_VARIABLE_GUID);
    StoreVariable(u"Timeout", EFI_GLOBAL_VARIABLE_GUID, {1, 0}, VARIABLE_STORED_BOOT);
    RefreshCachedVariable(VARIABLE_TIMEOUT);
    EXPECT_EQ(WriteVariableByIndex(VARIABLE_TIMEOUT, Bytes{9, 0}), EFI_SUCCESS);
    EXPECT_EQ(ValueOf("POST Delay Time"), 9);

    VariableWrites().clear();
    EXPECT_EQ(WriteVariableByIndex(VariableNamed(u"PlatformLangCodes"), Bytes{1}), EFI_SUCCESS);
    EXPECT_THAT(VariableWrites(), IsEmpty());
}

TEST_F(ValueCacheTest, DisabledLegacyDevicesBecomeMarkersUpToTheFirstDamagedGroup) {
    // A group is 4 bytes, then a 2-byte length that counts itself, then 2-byte devices. This one
    // claims 12, room for five devices, but ends after one, so its 0xFF03 stays, while 0xFF02 in
    // the intact group becomes the marker.
    const Bytes damagedGroup = {2, 0, 0, 0, 12, 0, 3, 0xFF};
    StoreVariable(u"LegacyDevOrder", LEGACY_DEV_ORDER_GUID,
                  Join({Bytes{2, 0, 0, 0, 6, 0, 1, 0, 2, 0xFF}, damagedGroup}));
    ASSERT_EQ(LoadCurrentValueCache(), EFI_SUCCESS);
    EXPECT_EQ(ToBytes(gCurrentValueCache[VARIABLE_LEGACY_DEV_ORDER]),
              Join({Bytes{2, 0, 0, 0, 6, 0, 1, 0}, AsBytes(gBootDisabledMarker), damagedGroup}));
}

TEST_F(ValueCacheTest, UserDefaultsBringBackSettingsButNeitherOrdersNorStates) {
    const uint32_t access = VariableNamed(u"SystemAccess");
    const auto setStates = [&](uint8_t value) {
        for (const uint32_t index : {VARIABLE_BOOT_ORDER, access})
            WriteValueInCache(gCurrentValueCache, index, 0, 1, &value);
    };
    setStates(0);
    Change("Fast Boot", 1);
    Change("Network Stack", 1);
    SaveUserDefaults();
    EXPECT_THAT(VariableWrites(), ElementsAre("UserDefaults"));

    // The snapshot holds 0 for the states and 1 for the settings. With both turned round here,
    // whatever the restore touches shows.
    setStates(1);
    Change("Fast Boot", 0);
    Change("Network Stack", 0);
    // A variable that has moved is found by its name.
    const uint32_t network = VariableNamed(u"NetworkStackVar");
    const uint32_t asset = VariableNamed(u"AssetTag");
    // Table and cache entries move together, so that each variable keeps its value. From here on
    // the index in asset belongs to NetworkStackVar.
    std::swap(gVariableTable[network], gVariableTable[asset]);
    std::swap(gCurrentValueCache[network], gCurrentValueCache[asset]);
    RestoreUserDefaults();
    EXPECT_EQ(ValueOf("Fast Boot"), 1);
    EXPECT_EQ(gCurrentValueCache[asset][0], 1);
    EXPECT_EQ(gCurrentValueCache[VARIABLE_BOOT_ORDER][0], 1);
    EXPECT_EQ(gCurrentValueCache[access][0], 1);
    EXPECT_TRUE(gResetRequired);

    // A snapshot that is cut off gives what it still holds.
    Change("Fast Boot", 0);
    gCurrentValueCache[VARIABLE_USER_DEFAULTS].Truncate(600);
    RestoreUserDefaults();
    EXPECT_EQ(ValueOf("Fast Boot"), 1);
}
