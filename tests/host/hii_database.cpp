// The HII database and its strings.

#include <list>

#include "platform/device_paths.h"
#include "tests/host/firmware.h"
#include "tests/host/hii.h"
#include "tests/host/internal.h"

namespace host {
namespace {

using Database = EFI_HII_DATABASE_PROTOCOL;
using Strings = EFI_HII_STRING_PROTOCOL;
using StringTable = std::map<EFI_STRING_ID, std::u16string>;

// MakeStringPackage writes the end, UCS-2 and two-byte skip blocks; ParseStringPackage also reads
// the one-byte skip.
constexpr uint8_t BLOCK_END = 0x00;
constexpr uint8_t BLOCK_STRING_UCS2 = 0x14;
constexpr uint8_t BLOCK_SKIP2 = 0x21;
constexpr uint8_t BLOCK_SKIP1 = 0x22;

// The language's tag follows, and then the string blocks.
struct [[gnu::packed]] StringPackageHead {
    // Both offsets count from the start of the package, its EFI_HII_PACKAGE_HEADER included, and
    // not from this structure. The structure is packed because it is copied to and from package
    // bytes as it stands.
    uint32_t HeadSize;
    uint32_t BlocksOffset;
    char16_t LanguageWindow[16];
    EFI_STRING_ID LanguageName;
};

// The strings are sorted by id. MakeStringPackage needs that order to write its gaps, and
// HighestId to find the largest id at the end of the map.
struct Language {
    std::string tag;
    StringTable strings;
};

struct PackageList {
    EFI_HII_HANDLE handle;
    EFI_GUID guid;
    // Null for a list that was published without a driver. Together with the GUID it identifies
    // the list, see NewPackageList.
    EFI_HANDLE driver;
    // Without the string packages, which are kept in `languages`.
    std::vector<Bytes> packages;
    std::vector<Language> languages;
};

struct Listener {
    uint8_t packageType;
    EFI_HII_DATABASE_NOTIFY notify;
    EFI_HII_DATABASE_NOTIFY_TYPE notifyType;
};

// Both are std::list because addresses of their elements are handed out: FindList returns a
// pointer into gLists, and a listener's address is its registration. Adding or removing other
// elements leaves those addresses valid.
std::list<PackageList> gLists;
std::list<Listener> gListeners;
// Raised by 16 before each use, so the first handle is 0x70010. Handles are not used again after a
// list is removed.
uintptr_t gLastHandle = 0x70000;

void Append(Bytes& bytes, ByteSpan more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The package must hold at least a whole header, as the result of ReadAt is used without a check.
// SplitPackages and MakePackage yield no shorter ones.
uint8_t TypeOf(ByteSpan package) {
    return ReadAt<EFI_HII_PACKAGE_HEADER>(package)->Type;
}

Bytes MakePackage(uint8_t type, ByteSpan body) {
    // The length counts the 4-byte header as well: a body of 10 bytes gives a package of length
    // 14.
    const auto length = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + body.size());
    Bytes package = ToBytes(AsBytes(EFI_HII_PACKAGE_HEADER{length, type}));
    Append(package, body);
    return package;
}

// Writes the package that ParseStringPackage reads. The head ends with the tag and its terminator,
// and the blocks start right behind it, hence headSize twice. For "en-US" that is 4 + 42 + 6 = 52
// bytes.
Bytes MakeStringPackage(const Language& language) {
    const auto headSize =
        static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_HEADER) + sizeof(StringPackageHead) + language.tag.size() + 1);
    Bytes body = ToBytes(AsBytes(StringPackageHead{headSize, headSize, {}, 1}));
    Append(body, BytesOfElements(language.tag + '\0'));
    // The id that a reader of the blocks would give to the next string. Ids are not stored in the
    // package but follow from counting.
    EFI_STRING_ID next = 1;
    for (const auto& [id, text] : language.strings) {
        // With the strings 1 and 5, `next` is 2 when 5 comes up, so a skip of 3 goes in front of
        // it. Without the skip the string would be read back as number 2.
        if (id != next) {
            body.push_back(BLOCK_SKIP2);
            Append(body, AsBytes(static_cast<uint16_t>(id - next)));
        }
        body.push_back(BLOCK_STRING_UCS2);
        Append(body, BytesOfElements(text + u'\0'));
        next = id + 1;
    }
    body.push_back(BLOCK_END);
    return MakePackage(EFI_HII_PACKAGE_STRINGS, body);
}

Language ParseStringPackage(ByteSpan package) {
    ByteReader reader(package);
    reader.Skip(sizeof(EFI_HII_PACKAGE_HEADER));
    const auto head = reader.Read<StringPackageHead>();
    Language language;
    // Stops at the terminator of the tag, which is consumed but not kept.
    while (const uint8_t character = reader.U8())
        language.tag += static_cast<char>(character);

    reader.Seek(head.BlocksOffset);
    EFI_STRING_ID id = 1;
    for (uint8_t block = reader.U8(); block != BLOCK_END; block = reader.U8()) {
        if (block == BLOCK_STRING_UCS2) {
            // Indexing creates the entry before any character is read, so an empty string exists
            // too and takes up its id.
            std::u16string& text = language.strings[id++];
            while (const char16_t character = reader.U16())
                text += character;
        } else if (block == BLOCK_SKIP1 || block == BLOCK_SKIP2) {
            // Skipped ids get no entry, so GetString can tell them from strings that are empty.
            id += block == BLOCK_SKIP1 ? reader.U8() : reader.U16();
        } else {
            // The size of an unknown block is not known either, so the next one could not be
            // found.
            Fatal("a string block of a kind that the test firmware does not know");
        }
    }
    return language;
}

// The spans point into the caller's list and last only as long as it does; AddPackages copies what
// it keeps. The end package is not among them.
std::vector<ByteSpan> SplitPackages(const EFI_HII_PACKAGE_LIST_HEADER* list) {
    std::vector<ByteSpan> packages;
    ByteReader reader({reinterpret_cast<const uint8_t*>(list), list->PackageLength});
    reader.Skip(sizeof(*list));
    // Ends when too few bytes are left for another header, even if there was no end package.
    while (const std::optional header = ReadAt<EFI_HII_PACKAGE_HEADER>(reader.Rest())) {
        const ByteSpan package = reader.Bytes(header->Length);
        // A package shorter than its own header also ends the walk; one of length 0 would
        // otherwise be found again and again at the same place.
        if (header->Type == EFI_HII_PACKAGE_END || package.size() < sizeof(*header))
            break;
        packages.push_back(package);
    }
    return packages;
}

// Turns the list back into the form that SplitPackages reads, with the string packages behind all
// others and an end package last. The total length covers the list header and the end package, so
// a list with nothing in it takes 20 + 4 = 24 bytes.
Bytes Serialise(const PackageList& list) {
    Bytes body;
    for (const Bytes& package : list.packages)
        Append(body, package);
    for (const Language& language : list.languages)
        Append(body, MakeStringPackage(language));
    Append(body, MakePackage(EFI_HII_PACKAGE_END, {}));
    const auto length = static_cast<uint32_t>(sizeof(EFI_HII_PACKAGE_LIST_HEADER) + body.size());
    Bytes bytes = ToBytes(AsBytes(EFI_HII_PACKAGE_LIST_HEADER{list.guid, length}));
    Append(bytes, body);
    return bytes;
}

// Null for an unknown handle. The pointer holds until that list is removed.
PackageList* FindList(EFI_HII_HANDLE handle) {
    const auto list = std::find_if(gLists.begin(), gLists.end(), [&](auto& each) { return each.handle == handle; });
    return list != gLists.end() ? &*list : nullptr;
}

void Notify(const PackageList& list, ByteSpan package, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    // Goes over a copy, because a callback may register or unregister listeners and so change
    // gListeners. A listener added by a callback first hears of the next package.
    for (const Listener& listener : std::vector(gListeners.begin(), gListeners.end())) {
        // Lives for one call only. A listener that needs the bytes later has to copy them.
        const Bytes copy = ToBytes(package);
        if (listener.packageType == TypeOf(package) && listener.notifyType == type)
            listener.notify(listener.packageType, nullptr, reinterpret_cast<const EFI_HII_PACKAGE_HEADER*>(copy.data()),
                            list.handle, type);
    }
}

// Keeps the packages in their order, strings as parsed tables and the rest as bytes. Each package
// is stored before its listeners are called, so a callback can already look it up through the
// handle.
void AddPackages(PackageList& list, const std::vector<ByteSpan>& packages, EFI_HII_DATABASE_NOTIFY_TYPE type) {
    for (const ByteSpan package : packages) {
        if (TypeOf(package) == EFI_HII_PACKAGE_STRINGS)
            list.languages.push_back(ParseStringPackage(package));
        else
            list.packages.push_back(ToBytes(package));
        Notify(list, package, type);
    }
}

void RemovePackages(PackageList& list, uint8_t type) {
    const auto matches = [&](const Bytes& package) {
        return type == EFI_HII_PACKAGE_TYPE_ALL || TypeOf(package) == type;
    };
    // Listeners are told while the packages are still in the list, and the erasing follows
    // afterwards. The copy keeps the loop valid if a callback changes the list.
    for (const Bytes& package : std::vector(list.packages)) {
        if (matches(package))
            Notify(list, package, EFI_HII_DATABASE_NOTIFY_REMOVE_PACK);
    }
    std::erase_if(list.packages, matches);
    // String packages are not in `packages`, so erasing by type there does not reach them.
    if (type == EFI_HII_PACKAGE_STRINGS)
        list.languages.clear();
}

EFI_STATUS EFIAPI NewPackageList(Database*, const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver,
                                 EFI_HII_HANDLE* handle) {
    // The same GUID may be published again for another driver; only the pair has to be new. Two
    // lists without a driver therefore need different GUIDs.
    for (const PackageList& list : gLists) {
        if (list.guid == header->PackageListGuid && list.driver == driver)
            return EFI_INVALID_PARAMETER;
    }
    gLists.push_back({reinterpret_cast<EFI_HII_HANDLE>(gLastHandle += 16), header->PackageListGuid, driver});
    PackageList& list = gLists.back();
    AddPackages(list, SplitPackages(header), EFI_HII_DATABASE_NOTIFY_NEW_PACK);
    // Added after AddPackages, so listeners get no call for it, but exports of the list contain
    // it. It tells a reader of the list which device the driver's handle stands for.
    if (const EFI_DEVICE_PATH_PROTOCOL* path = DevicePathFromHandle(driver))
        list.packages.push_back(MakePackage(EFI_HII_PACKAGE_DEVICE_PATH, DevicePathBytes(path)));
    *handle = list.handle;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI RemovePackageList(Database*, EFI_HII_HANDLE handle) {
    PackageList* list = FindList(handle);
    if (list == nullptr)
        return EFI_NOT_FOUND;
    // Has to come before the list is erased, as the listeners are given its handle and may still
    // look it up. `list` must not be used after remove_if.
    RemovePackages(*list, EFI_HII_PACKAGE_TYPE_ALL);
    gLists.remove_if([&](const PackageList& each) { return each.handle == handle; });
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UpdatePackageList(Database*, EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header) {
    PackageList* list = FindList(handle);
    if (list == nullptr)
        return EFI_NOT_FOUND;
    const std::vector packages = SplitPackages(header);
    // Removes everything first and adds in a second pass. If the update holds two packages of one
    // type, removing and adding in turn would drop the first again. Types that the update does not
    // contain stay, such as the device path package.
    for (const ByteSpan package : packages)
        RemovePackages(*list, TypeOf(package));
    AddPackages(*list, packages, EFI_HII_DATABASE_NOTIFY_ADD_PACK);
    return EFI_SUCCESS;
}

// Strings are looked for in `languages`, since `packages` has none. EFI_HII_PACKAGE_TYPE_ALL fits
// a list even when it is empty.
bool HasPackage(const PackageList& list, uint8_t type) {
    if (type == EFI_HII_PACKAGE_STRINGS)
        return !list.languages.empty();
    return type == EFI_HII_PACKAGE_TYPE_ALL || std::any_of(list.packages.begin(), list.packages.end(),
                                                           [&](const Bytes& each) { return TypeOf(each) == type; });
}

// The handles come in the order in which the lists were published.
EFI_STATUS EFIAPI ListPackageLists(Database*, uint8_t type, const EFI_GUID*, size_t* size, EFI_HII_HANDLE* buffer) {
    std::vector<EFI_HII_HANDLE> handles;
    for (const PackageList& list : gLists) {
        if (HasPackage(list, type))
            handles.push_back(list.handle);
    }
    return handles.empty() ? EFI_NOT_FOUND : CopyOut(BytesOfElements(handles), buffer, size);
}

EFI_STATUS EFIAPI ExportPackageLists(Database*, EFI_HII_HANDLE handle, size_t* size,
                                     EFI_HII_PACKAGE_LIST_HEADER* buffer) {
    Bytes bytes;
    // A null handle exports all lists, one directly behind the other. The length in each list
    // header leads to the next one.
    for (const PackageList& list : gLists) {
        if (handle == nullptr || list.handle == handle)
            Append(bytes, Serialise(list));
    }
    return bytes.empty() ? EFI_NOT_FOUND : CopyOut(bytes, buffer, size);
}

// The registration handed back is the address of the listener in gListeners, which
// UnregisterPackageNotify compares with.
EFI_STATUS EFIAPI RegisterPackageNotify(Database*, uint8_t packageType, const EFI_GUID*, EFI_HII_DATABASE_NOTIFY notify,
                                        EFI_HII_DATABASE_NOTIFY_TYPE type, EFI_HANDLE* registration) {
    *registration = &gListeners.emplace_back(Listener{packageType, notify, type});
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI UnregisterPackageNotify(Database*, EFI_HANDLE registration) {
    // Addresses are only compared and the registration is not followed, so an unknown one ends in
    // EFI_NOT_FOUND.
    return gListeners.remove_if([&](const Listener& each) { return &each == registration; }) != 0 ? EFI_SUCCESS
                                                                                                  : EFI_NOT_FOUND;
}

// Succeeds with a null driver for a list that was published without one.
EFI_STATUS EFIAPI GetPackageListHandle(Database*, EFI_HII_HANDLE handle, EFI_HANDLE* driver) {
    const PackageList* list = FindList(handle);
    if (list == nullptr)
        return EFI_INVALID_PARAMETER;
    *driver = list->driver;
    return EFI_SUCCESS;
}

// Null both for an unknown handle and for a language that the list lacks. Tags must be equal as a
// whole: "en" does not find "en-US". The pointer goes stale when a language is added, as
// `languages` is a vector.
StringTable* FindStrings(EFI_HII_HANDLE handle, std::string_view tag) {
    if (PackageList* list = FindList(handle)) {
        for (Language& language : list->languages) {
            if (language.tag == tag)
                return &language.strings;
        }
    }
    return nullptr;
}

// Starts at 1, the id that MakeStringPackage gives as the language's name. The first string added
// to a list without strings therefore gets id 2.
EFI_STRING_ID HighestId(const PackageList& list) {
    EFI_STRING_ID highest = 1;
    for (const Language& language : list.languages)
        highest = language.strings.empty() ? highest : std::max(highest, language.strings.rbegin()->first);
    return highest;
}

// The new id is taken in every language of the list, and is empty in the others.
EFI_STATUS EFIAPI NewString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* tag, const char16_t*,
                            const char16_t* text, const void*) {
    PackageList* list = FindList(handle);
    if (list == nullptr)
        return EFI_NOT_FOUND;
    // The new language has to be in the list before the loop below, which gives it the text.
    if (FindStrings(handle, tag) == nullptr)
        list->languages.push_back({tag});
    *id = HighestId(*list) + 1;
    // If the highest id is 7, a new "fr" string becomes 8 and "en-US" gets an empty 8. GetString
    // then succeeds for both languages, and the next new id is 9 whichever language asks for it.
    for (Language& language : list->languages)
        language.strings[*id] = language.tag == tag ? text : u"";
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetString(Strings*, const char* tag, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text,
                            size_t* size, void**) {
    if (tag == nullptr || id == 0 || handle == nullptr)
        return EFI_INVALID_PARAMETER;
    const PackageList* list = FindList(handle);
    if (list == nullptr)
        return EFI_NOT_FOUND;
    if (const StringTable* strings = FindStrings(handle, tag); strings != nullptr && strings->contains(id))
        return CopyOut(BytesOfElements(strings->at(id) + u'\0'), text, size);
    // Separates an id that only lacks this language from one that no language of the list has, so
    // that the caller knows whether another language is worth trying.
    const bool inAnotherLanguage = std::any_of(list->languages.begin(), list->languages.end(),
                                               [&](const Language& each) { return each.strings.contains(id); });
    return inAnotherLanguage ? EFI_INVALID_LANGUAGE : EFI_NOT_FOUND;
}

EFI_STATUS EFIAPI SetString(Strings*, EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* tag, const char16_t* text,
                            const void*) {
    if (tag == nullptr || id == 0 || text == nullptr)
        return EFI_INVALID_PARAMETER;
    StringTable* strings = FindStrings(handle, tag);
    // A table was found, so the list exists and FindList cannot be null here. Ids above the
    // highest are refused, as only NewString hands out new ones; an unused id below it may be
    // filled.
    if (strings == nullptr || id > HighestId(*FindList(handle)))
        return EFI_NOT_FOUND;
    (*strings)[id] = text;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI GetLanguages(Strings*, EFI_HII_HANDLE handle, char* buffer, size_t* size) {
    const PackageList* list = FindList(handle);
    if (list == nullptr || list->languages.empty())
        return EFI_NOT_FOUND;
    std::string tags;
    for (const Language& language : list->languages)
        tags += language.tag + ';';
    // The last separator becomes the terminator: "en-US;fr;" turns into "en-US;fr". The check for
    // an empty list above makes sure that there is a last character.
    tags.back() = '\0';
    return CopyOut(BytesOfElements(tags), buffer, size);
}

EFI_STATUS EFIAPI GetSecondaryLanguages(Strings*, EFI_HII_HANDLE handle, const char* tag, char* buffer, size_t* size) {
    // No language has secondary ones here: a known tag gets an empty list, an unknown one an
    // error.
    return FindStrings(handle, tag) != nullptr ? CopyOut(AsBytes(""), buffer, size) : EFI_INVALID_LANGUAGE;
}

Database gDatabase{.NewPackageList = NewPackageList,
                   .RemovePackageList = RemovePackageList,
                   .UpdatePackageList = UpdatePackageList,
                   .ListPackageLists = ListPackageLists,
                   .ExportPackageLists = ExportPackageLists,
                   .RegisterPackageNotify = RegisterPackageNotify,
                   .UnregisterPackageNotify = UnregisterPackageNotify,
                   .GetPackageListHandle = GetPackageListHandle};
// Filled by position, so the functions must stay in the order of the protocol's members.
Strings gStrings{NewString, GetString, SetString, GetLanguages, GetSecondaryLanguages};

} // namespace

void InstallHiiDatabase() {
    InstallProtocolOnNewHandle(&gDatabase);
    InstallProtocolOnNewHandle(&gStrings);
}

EFI_HII_HANDLE PublishPackageList(ByteSpan packageList, EFI_HANDLE driver) {
    EFI_HII_HANDLE handle = nullptr;
    // The bytes are needed only during this call, since the database keeps copies.
    const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList.data());
    // Fails when a list with this GUID and driver is there already, which ends the test instead of
    // returning a null handle.
    if (EFI_ERROR(NewPackageList(&gDatabase, header, driver, &handle)))
        Fatal("this package list is already published");
    return handle;
}

Bytes MakePackageList(const EFI_GUID& guid, ByteSpan opcodes, const StringTable& strings) {
    // This list never enters gLists, so it has no handle and no listener hears of it. The "en-US"
    // package is written even when there are no strings, and then holds only the end block.
    PackageList list{.guid = guid, .languages = {{"en-US", strings}}};
    if (!opcodes.empty())
        list.packages.push_back(MakePackage(EFI_HII_PACKAGE_FORMS, opcodes));
    return Serialise(list);
}

// An unknown handle, language or id gives the empty text, which looks the same as a string that is
// empty.
std::string HiiText(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language) {
    const StringTable* strings = FindStrings(handle, language);
    return strings != nullptr && strings->contains(id) ? ToUtf8(strings->at(id)) : "";
}

} // namespace host
