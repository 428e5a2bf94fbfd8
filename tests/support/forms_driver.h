// Another driver with forms of its own. Its buffer varstores are UEFI variables of the same name and GUID.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/uefi/hii.h"
#include "tests/host/firmware.h"

namespace host {

class FormsDriver : private EFI_HII_CONFIG_ACCESS_PROTOCOL {
public:
    struct Call {
        EFI_BROWSER_ACTION action;
        EFI_QUESTION_ID question;
        uint8_t type;
        EFI_IFR_TYPE_VALUE& value;
        EFI_BROWSER_ACTION_REQUEST& request;
    };

    // Publishes the package list on a new device.
    explicit FormsDriver(ByteSpan packageList);
    FormsDriver(const FormsDriver&) = delete;

    EFI_HII_HANDLE Handle() const { return m_forms; }
    void Update(ByteSpan packageList);
    void Remove();

    // Without one, a change is accepted and every other action is unsupported.
    std::function<EFI_STATUS(Call&)> onCall;
    // Each Callback as "CHANGING 7 = 1": the action, the question and the value as a number or text.
    std::vector<std::string> calls;
    // What follows the header in each RouteConfig.
    std::vector<std::string> routed;
    // While it is an error, every read and write of a buffer varstore answers it.
    EFI_STATUS refusal = EFI_SUCCESS;
    // The digits of the name/value variables, by name.
    std::map<std::string, std::string> namedValues;

private:
    static EFI_STATUS EFIAPI Extract(Self*, const char16_t* request, const char16_t** progress, char16_t** results);
    static EFI_STATUS EFIAPI Route(Self*, const char16_t* configuration, const char16_t** progress);
    static EFI_STATUS EFIAPI Answer(Self*, EFI_BROWSER_ACTION, EFI_QUESTION_ID, uint8_t type, EFI_IFR_TYPE_VALUE*,
                                    EFI_BROWSER_ACTION_REQUEST*);

    EFI_HII_HANDLE m_forms = nullptr;
};

} // namespace host
