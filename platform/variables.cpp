#include "platform/variables.h"

EFI_STATUS ReadVariable(const char16_t* name, const EFI_GUID& guid, PoolBytes& data, uint32_t* attributes) {
    data.Reset();
    size_t size = 0;
    EFI_STATUS status = gRT->GetVariable(name, &guid, attributes, &size, nullptr);
    if (status != EFI_BUFFER_TOO_SMALL)
        return status;
    if (!data.Resize(size))
        return EFI_OUT_OF_RESOURCES;
    status = gRT->GetVariable(name, &guid, attributes, &size, data.data());
    data.Truncate(EFI_ERROR(status) ? 0 : size);
    return status;
}

bool VariableExists(const char16_t* name, const EFI_GUID& guid) {
    size_t size = 0;
    return gRT->GetVariable(name, &guid, nullptr, &size, nullptr) == EFI_BUFFER_TOO_SMALL;
}

bool IsVariableMissing(const char16_t* name, const EFI_GUID& guid) {
    size_t size = 0;
    return gRT->GetVariable(name, &guid, nullptr, &size, nullptr) == EFI_NOT_FOUND;
}

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan data) {
    return gRT->SetVariable(name, &guid, attributes, data.size(), data.data());
}

EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& guid) {
    return gRT->SetVariable(name, &guid, 0, 0, nullptr);
}

EFI_STATUS OverwriteVariable(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, ByteSpan data) {
    PoolBytes stored;
    uint32_t storedAttributes = 0;
    if (EFI_ERROR(ReadVariable(name, guid, stored, &storedAttributes))) {
        return WriteVariable(name, guid, attributes, data);
    }
    const bool writable = (storedAttributes & EFI_VARIABLE_BOOTSERVICE_ACCESS) != 0;
    const bool keepsEnough =
        (storedAttributes & EFI_VARIABLE_NON_VOLATILE) != 0 || (attributes & EFI_VARIABLE_NON_VOLATILE) == 0;
    if (writable && keepsEnough) {
        return WriteVariable(name, guid, storedAttributes, data);
    }
    if (const EFI_STATUS status = DeleteVariable(name, guid); EFI_ERROR(status)) {
        return status;
    }
    return WriteVariable(name, guid, attributes, data);
}

bool VariableNames::Next() {
    constexpr size_t USUAL_NAME_LENGTH = 64;
    size_t length = std::max(m_name.size(), USUAL_NAME_LENGTH);
    while (m_name.Resize(length)) {
        size_t size = length * sizeof(char16_t);
        const EFI_STATUS status = gRT->GetNextVariableName(&size, m_name.data(), &m_guid);
        if (status != EFI_BUFFER_TOO_SMALL)
            return !EFI_ERROR(status);
        length = size / sizeof(char16_t) + 1;
    }
    m_outOfMemory = true;
    return false;
}
