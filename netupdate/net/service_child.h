// A client's own instance of one of the firmware's network protocols.
#pragma once

#include <string_view>

#include "platform/uefi/network.h"
#include "platform/uefi/services.h"

// The handles that carry the protocol. A failure is logged with `failureText`, which takes the status.
EFI_STATUS LocateNetworkHandles(const EFI_GUID& guid, std::string_view failureText, size_t* count,
                                EFI_HANDLE** handles);

// What is logged when a step of opening a child fails. Each text may take the status.
struct ChildFailureTexts {
    std::string_view noBinding;
    std::string_view noChild;
    std::string_view notOpened;
};

class ServiceChildBase {
public:
    ServiceChildBase(const ServiceChildBase&) = delete;
    ~ServiceChildBase() { Close(); }

    // Creates the child on that card and opens its protocol. A failure leaves nothing behind.
    EFI_STATUS Open(EFI_HANDLE card, EFI_HANDLE agent, const ChildFailureTexts& texts);
    // Destroying the child aborts its tokens, so their events must still be open.
    EFI_STATUS Close();

    bool IsOpen() const { return m_interface != nullptr; }

protected:
    ServiceChildBase(const EFI_GUID& bindingGuid, const EFI_GUID& guid) : m_bindingGuid(bindingGuid), m_guid(guid) {}

    void* m_interface = nullptr;

private:
    const EFI_GUID& m_bindingGuid;
    const EFI_GUID& m_guid;
    EFI_SERVICE_BINDING_PROTOCOL* m_binding = nullptr;
    EFI_HANDLE m_handle = nullptr;
    EFI_HANDLE m_agent = nullptr;
};

template <typename Protocol>
class ServiceChild : public ServiceChildBase {
public:
    ServiceChild() : ServiceChildBase(Protocol::SERVICE_BINDING_GUID, Protocol::GUID) {}

    Protocol* get() const { return static_cast<Protocol*>(m_interface); }
    Protocol* operator->() const { return get(); }
};
