#include "core/variables/nvar_store.h"

#include <utility>

#include "platform/bytes.h"

namespace {

// Behind the head come the GUID or its index and the name (neither in a data-only record), the data, and the extended
// head.
struct [[gnu::packed]] NVAR_RECORD {
    uint32_t Signature;
    uint16_t Size;
    uint32_t NextVersion : 24; // counted from this record
    uint32_t Attributes : 8;
};
static_assert(sizeof(NVAR_RECORD) == 10);

constexpr uint32_t NVAR_SIGNATURE = 0x5241564E; // "NVAR"
constexpr uint16_t ERASED_SIZE = 0xFFFF;
constexpr uint8_t ERASED_ATTRIBUTES = 0xFF;
// Its attributes come first and its own size last.
constexpr size_t MIN_EXTENDED_HEAD_SIZE = sizeof(uint8_t) + sizeof(uint16_t);

// A record whose every part lies inside it, and whose link and GUID lie inside the image.
struct ValidRecord {
    size_t offset = 0;
    NVAR_RECORD head{};
    EFI_GUID guid{};
    ByteSpan name; // without its terminator
    ByteSpan data;

    bool Has(uint8_t attribute) const { return (head.Attributes & attribute) != 0; }
    bool IsVariableHead() const { return Has(NVAR_VALID) && !Has(NVAR_DATA_ONLY); }
    size_t CharacterSize() const { return Has(NVAR_ASCII_NAME) ? sizeof(char) : sizeof(char16_t); }
};

// Even a damaged record can be stepped over as long as its size is plausible.
std::optional<NVAR_RECORD> ReadPlausibleHead(ByteSpan image, size_t offset) {
    const auto head = ReadAt<NVAR_RECORD>(image, offset);
    if (!head || head->Size <= sizeof(NVAR_RECORD) || head->Size == ERASED_SIZE ||
        !FitsWithin(offset, head->Size, image.size())) {
        return std::nullopt;
    }
    return head;
}

// The signature and the link are left out of the sum, since the link is written later.
bool HasCorrectChecksum(const NVAR_RECORD& head, ByteSpan body) {
    const uint16_t size = head.Size;
    return static_cast<uint8_t>(head.Attributes + Sum8(AsBytes(size)) + Sum8(body)) == 0;
}

std::optional<ByteSpan> WithoutExtendedHead(const ValidRecord& record, ByteSpan body) {
    if (!record.Has(NVAR_EXTENDED_HEAD))
        return body;
    const size_t size = body.size() >= MIN_EXTENDED_HEAD_SIZE ? LoadLittleEndian(body.last(sizeof(uint16_t))) : 0;
    if (size < MIN_EXTENDED_HEAD_SIZE || size > body.size())
        return std::nullopt;
    const bool isSummed = record.Has(NVAR_VALID) && (body.last(size).front() & NVAR_EXTENDED_CHECKSUM) != 0;
    if (isSummed && !HasCorrectChecksum(record.head, body))
        return std::nullopt;
    return body.first(body.size() - size);
}

// The GUID table grows downwards from the end of the image.
std::optional<EFI_GUID> ReadIndexedGuid(ByteSpan image, uint8_t index) {
    const size_t distance = (size_t{index} + 1) * sizeof(EFI_GUID);
    return distance <= image.size() ? ReadAt<EFI_GUID>(image.last(distance)) : std::nullopt;
}

bool ReadIdentity(ValidRecord& record, ByteReader& reader, ByteSpan image) {
    const auto guid = record.Has(NVAR_GUID_INLINE) ? reader.Read<EFI_GUID>() : ReadIndexedGuid(image, reader.U8());
    const ByteSpan nameAndData = reader.Rest();
    size_t nameSize = 0;
    while (LoadLittleEndian(reader.Bytes(record.CharacterSize())) != 0)
        nameSize += record.CharacterSize();
    if (!guid || !reader.Ok())
        return false;
    record.guid = *guid;
    record.name = nameAndData.first(nameSize);
    return true;
}

std::optional<ValidRecord> ReadValidRecord(ByteSpan image, size_t offset) {
    const auto head = ReadPlausibleHead(image, offset);
    if (!head || head->Signature != NVAR_SIGNATURE || head->Attributes == ERASED_ATTRIBUTES)
        return std::nullopt;
    // Links only lead forwards, so a chain of versions always ends.
    const size_t link = head->NextVersion;
    if (link != NVAR_NO_LINK && (link < head->Size || link >= image.size() - offset))
        return std::nullopt;

    ValidRecord record;
    record.offset = offset;
    record.head = *head;
    const auto content = WithoutExtendedHead(record, image.subspan(offset, head->Size).subspan(sizeof(NVAR_RECORD)));
    if (!content)
        return std::nullopt;
    ByteReader reader(*content);
    if (!record.Has(NVAR_DATA_ONLY) && !ReadIdentity(record, reader, image))
        return std::nullopt;
    record.data = reader.Rest();
    return record;
}

// The first variable head at or behind `offset`.
std::optional<ValidRecord> NextNvarVariable(ByteSpan image, size_t offset) {
    for (; const auto head = ReadPlausibleHead(image, offset); offset += head->Size) {
        const auto record = ReadValidRecord(image, offset);
        if (record && record->IsVariableHead())
            return record;
    }
    return std::nullopt;
}

bool MatchNvarVariable(const ValidRecord& record, std::u16string_view name, const EFI_GUID& guid) {
    if (record.guid != guid || record.name.size() != name.size() * record.CharacterSize())
        return false;
    ByteReader stored(record.name);
    return std::all_of(name.begin(), name.end(), [&](char16_t character) {
        return LoadLittleEndian(stored.Bytes(record.CharacterSize())) == character;
    });
}

ByteSpan GetNvarData(ByteSpan image, ValidRecord version) {
    while (version.head.NextVersion != NVAR_NO_LINK) {
        const auto next = ReadValidRecord(image, version.offset + version.head.NextVersion);
        if (!next)
            break;
        version = *next;
    }
    return version.data;
}

} // namespace

NVAR_STORE_CONTEXT InitNvarStore(std::span<const uint8_t> image, size_t firstOffset) {
    NVAR_STORE_CONTEXT store{image, std::nullopt};
    if (ReadValidRecord(image, firstOffset)) {
        if (const auto first = NextNvarVariable(image, firstOffset))
            store.FirstVariable = first->offset;
    }
    return store;
}

std::optional<std::span<const uint8_t>> FindNvarData(std::u16string_view name, const EFI_GUID& guid,
                                                     const NVAR_STORE_CONTEXT& store) {
    size_t offset = store.FirstVariable.value_or(store.Image.size());
    while (const auto record = NextNvarVariable(store.Image, offset)) {
        if (MatchNvarVariable(*record, name, guid))
            return GetNvarData(store.Image, *record);
        offset = record->offset + record->head.Size;
    }
    return std::nullopt;
}

EFI_STATUS NvarGetVariable(const char16_t* name, const EFI_GUID* guid, size_t* dataSize, void* data,
                           const NVAR_STORE_CONTEXT& store) {
    if (name == nullptr || guid == nullptr || dataSize == nullptr || (data == nullptr && *dataSize != 0))
        return EFI_INVALID_PARAMETER;
    const auto value = FindNvarData(name, *guid, store);
    if (!value)
        return EFI_NOT_FOUND;
    if (std::exchange(*dataSize, value->size()) < value->size())
        return EFI_BUFFER_TOO_SMALL;
    CopyBytes({static_cast<uint8_t*>(data), value->size()}, *value);
    return EFI_SUCCESS;
}
