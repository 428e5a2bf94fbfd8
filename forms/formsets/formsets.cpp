#include "forms/formsets/formsets.h"

#include "core/setup_data/setup_data.h"
#include "core/strings/hii_strings.h"
#include "forms/browser/form_browser.h"
#include "platform/bytes.h"

PoolArray<FORMSET_ENTRY> gFormsetEntries;

namespace {

// Calls a database function that reports the size it needs, and calls it again with a buffer of that size.
template <typename Element, typename Query>
PoolArray<Element> QueryDatabase(Query query) {
    PoolArray<Element> buffer;
    size_t size = 0;
    if (EFI_ERROR(LocateHiiProtocols()) || query(&size, buffer.data()) != EFI_BUFFER_TOO_SMALL ||
        !buffer.Resize(size / sizeof(Element)) || EFI_ERROR(query(&size, buffer.data()))) {
        return {};
    }
    return buffer;
}

PoolArray<EFI_HII_HANDLE> ListAllHiiHandles() {
    return QueryDatabase<EFI_HII_HANDLE>([](size_t* size, EFI_HII_HANDLE* handles) {
        return gHiiDatabase->ListPackageLists(gHiiDatabase, EFI_HII_PACKAGE_TYPE_ALL, nullptr, size, handles);
    });
}

PoolBytes ExportPackageList(EFI_HII_HANDLE handle) {
    return QueryDatabase<uint8_t>([&](size_t* size, uint8_t* bytes) {
        auto* list = reinterpret_cast<EFI_HII_PACKAGE_LIST_HEADER*>(bytes);
        return gHiiDatabase->ExportPackageLists(gHiiDatabase, handle, size, list);
    });
}

} // namespace

FORMSET_ID_RECORD ReadFormsetId(Opcode formSet) {
    FORMSET_ID_RECORD id{ReadOpcodeGuid(formSet), 0, 0};
    for (Opcode inner : ScopeOf(formSet)) {
        if (inner->OpCode != EFI_IFR_GUID_OP) {
            continue;
        }
        const auto extension = ReadOpcode<EFI_IFR_GUID_CLASS>(inner);
        if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_CLASS) {
            id.Class = extension.Class;
        } else if (extension.ExtendOpCode == EFI_IFR_EXTEND_OP_SUBCLASS) {
            id.Subclass = extension.Class;
            break;
        }
    }
    return id;
}

std::optional<FormsPackage> FormsPackage::FromBytes(std::span<const uint8_t> package) {
    const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(package);
    if (!header || header->Type != EFI_HII_PACKAGE_FORMS || header->Length < sizeof(*header)) {
        return std::nullopt;
    }
    FormsPackage copy;
    copy.m_length = header->Length;
    const auto opcodes = package.first(std::min<size_t>(copy.m_length, package.size())).subspan(sizeof(*header));
    if (!copy.m_opcodes.Append(opcodes) || !IsOpcode(copy.FormSet(), EFI_IFR_FORM_SET_OP)) {
        return std::nullopt;
    }
    return copy;
}

Opcode FormsPackage::At(size_t offset) const {
    return offset >= sizeof(EFI_HII_PACKAGE_HEADER) ? m_opcodes.At(offset - sizeof(EFI_HII_PACKAGE_HEADER)) : nullptr;
}

std::optional<FormsPackage> ExportFormsPackage(EFI_HII_HANDLE handle) {
    // A null handle would export the whole database.
    const PoolBytes list = handle != nullptr ? ExportPackageList(handle) : PoolBytes{};
    size_t offset = sizeof(EFI_HII_PACKAGE_LIST_HEADER);
    while (const auto header = ReadAt<EFI_HII_PACKAGE_HEADER>(list, offset)) {
        if (header->Type == EFI_HII_PACKAGE_END || header->Length < sizeof(*header)) {
            break;
        }
        if (header->Type == EFI_HII_PACKAGE_FORMS) {
            return FormsPackage::FromBytes(ByteSpan(list).subspan(offset));
        }
        offset += header->Length;
    }
    return std::nullopt;
}

EFI_STATUS LoadFormsetEntry(FORMSET_ENTRY& entry, FormsPackage package) {
    FORMSET_ENTRY loaded;
    loaded.HiiHandle = entry.HiiHandle;
    loaded.Package = std::move(package);
    // The formsets of a package follow each other; what stands between them belongs to none.
    for (Opcode formSet = loaded.FormSet(); formSet != nullptr; formSet = SkipScope(formSet)) {
        if (!IsOpcode(formSet, EFI_IFR_FORM_SET_OP)) {
            continue;
        }
        PACKAGE_FORMSET read{.FormSet = formSet, .Id = ReadFormsetId(formSet)};
        for (Opcode inner : ScopeOf(formSet)) {
            if (IsForm(inner) && !read.FormIds.Append(ReadOpcode<EFI_IFR_FORM>(inner).FormId)) {
                return EFI_OUT_OF_RESOURCES;
            }
        }
        if (!loaded.Formsets.Append(std::move(read))) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    entry = std::move(loaded);
    return EFI_SUCCESS;
}

PACKAGE_FORMSET* FORMSET_ENTRY::Find(const FORMSET_ID_RECORD& id, uint16_t formId) {
    const auto found = std::find_if(Formsets.begin(), Formsets.end(), [&](const PACKAGE_FORMSET& formset) {
        return formset.Id == id && formset.HasForm(formId);
    });
    return found != Formsets.end() ? found : nullptr;
}

const PACKAGE_FORMSET* FORMSET_ENTRY::FindByGuid(const EFI_GUID& guid) const {
    const auto found = std::find_if(Formsets.begin(), Formsets.end(),
                                    [&](const PACKAGE_FORMSET& formset) { return formset.Id.Guid == guid; });
    return found != Formsets.end() ? found : nullptr;
}

EFI_STATUS CollectFormsetHandles() {
    const PoolArray<EFI_HII_HANDLE> all = gSendFormHandles.empty() ? ListAllHiiHandles() : PoolArray<EFI_HII_HANDLE>{};
    const auto& candidates = gSendFormHandles.empty() ? all : gSendFormHandles;
    if (candidates.empty()) {
        return EFI_OUT_OF_RESOURCES;
    }
    for (EFI_HII_HANDLE handle : candidates) {
        auto package = FindEntryOfHandle(handle) == nullptr ? ExportFormsPackage(handle) : std::nullopt;
        if (!package) {
            continue;
        }
        FORMSET_ENTRY entry;
        entry.HiiHandle = handle;
        if (EFI_ERROR(LoadFormsetEntry(entry, std::move(*package))) || !gFormsetEntries.Append(std::move(entry))) {
            return EFI_OUT_OF_RESOURCES;
        }
    }
    return EFI_SUCCESS;
}

FORMSET_ENTRY* FindEntryOfHandle(EFI_HII_HANDLE handle) {
    const auto found = std::find_if(gFormsetEntries.begin(), gFormsetEntries.end(),
                                    [&](const FORMSET_ENTRY& entry) { return entry.HiiHandle == handle; });
    return found != gFormsetEntries.end() ? found : nullptr;
}

FORMSET_ENTRY* FindFormsetByHandle(EFI_HII_HANDLE handle) {
    FORMSET_ENTRY* entry = FindEntryOfHandle(handle);
    return entry != nullptr && entry->Package ? entry : nullptr;
}

FORMSET_ENTRY* FindFormsetEntry(const FORMSET_ID_RECORD& id, uint16_t formId) {
    for (FORMSET_ENTRY& entry : gFormsetEntries) {
        if (entry.Package && entry.Find(id, formId) != nullptr) {
            return &entry;
        }
    }
    return nullptr;
}

bool IsBuiltInFormset(const EFI_GUID& guid) {
    return std::any_of(gImageFormsetIds.begin(), gImageFormsetIds.end(),
                       [&](const FORMSET_ID_RECORD* id) { return id->Guid == guid; });
}
