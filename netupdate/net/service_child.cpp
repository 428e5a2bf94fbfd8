#include "netupdate/net/service_child.h"

#include <utility>

#include "platform/debug.h"

EFI_STATUS LocateNetworkHandles(const EFI_GUID& guid, std::string_view failureText, size_t* count,
                                EFI_HANDLE** handles) {
    return LogFailure(gBS->LocateHandleBuffer(ByProtocol, &guid, nullptr, count, handles), failureText);
}

EFI_STATUS ServiceChildBase::Open(EFI_HANDLE card, EFI_HANDLE agent, const ChildFailureTexts& texts) {
    Close();
    m_agent = agent;
    EFI_STATUS status = gBS->HandleProtocol(card, &m_bindingGuid, reinterpret_cast<void**>(&m_binding));
    if (EFI_ERROR(LogFailure(status, texts.noBinding)))
        return status;

    EFI_HANDLE child = nullptr;
    status = m_binding->CreateChild(m_binding, &child);
    if (EFI_ERROR(LogFailure(status, texts.noChild)))
        return status;

    void* interface = nullptr;
    status = gBS->OpenProtocol(child, &m_guid, &interface, agent, child, EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (EFI_ERROR(LogFailure(status, texts.notOpened))) {
        m_binding->DestroyChild(m_binding, child);
        return status;
    }
    m_handle = child;
    m_interface = interface;
    return EFI_SUCCESS;
}

EFI_STATUS ServiceChildBase::Close() {
    if (std::exchange(m_interface, nullptr) == nullptr)
        return EFI_SUCCESS;
    LogFailure(gBS->CloseProtocol(m_handle, &m_guid, m_agent, m_handle), "gBS->CloseProtocol() = %r\n");
    return LogFailure(m_binding->DestroyChild(m_binding, m_handle), "DestroyChild() = %r\n");
}
