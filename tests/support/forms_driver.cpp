#include "tests/support/forms_driver.h"

#include "forms/storage/variable_config_access.h"
#include "platform/text.h"
#include "platform/uefi/ifr.h"
#include "tests/host/hii.h"

namespace host {
namespace {

constexpr uint8_t FIRST_PCI_DEVICE = 0x10;

EFI_HII_DATABASE_PROTOCOL& Database() {
    return *LocateProtocol<EFI_HII_DATABASE_PROTOCOL>();
}

std::string BehindHeader(const char16_t* configuration) {
    const std::string text = ToUtf8(configuration);
    const size_t end = text.find('&', text.find("&PATH=") + 1);
    return end == std::string::npos ? "" : text.substr(end + 1);
}

std::string ActionName(EFI_BROWSER_ACTION action) {
    constexpr const char* NAMES[] = {"CHANGING", "CHANGED", "RETRIEVE", "FORM_OPEN", "FORM_CLOSE"};
    return action < std::size(NAMES) ? NAMES[action] : "DEFAULT";
}

} // namespace

FormsDriver::FormsDriver(ByteSpan packageList) : EFI_HII_CONFIG_ACCESS_PROTOCOL{Extract, Route, Answer} {
    static uint8_t nextDevice = FIRST_PCI_DEVICE;
    EFI_HANDLE device = AddPciDevice(nextDevice++, 0);
    InstallProtocol<EFI_HII_CONFIG_ACCESS_PROTOCOL>(&device, this);
    m_forms = PublishPackageList(packageList, device);
}

void FormsDriver::Update(ByteSpan packageList) {
    const auto* header = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(packageList.data());
    Database().UpdatePackageList(&Database(), m_forms, header);
}

void FormsDriver::Remove() {
    Database().RemovePackageList(&Database(), m_forms);
}

EFI_STATUS FormsDriver::Extract(Self* self, const char16_t* request, const char16_t** progress, char16_t** results) {
    const auto& values = static_cast<FormsDriver*>(self)->namedValues;
    const auto named = values.find(BehindHeader(request));
    if (named == values.end() && EFI_ERROR(static_cast<FormsDriver*>(self)->refusal))
        return static_cast<FormsDriver*>(self)->refusal;
    if (named == values.end())
        return VARIABLE_CONFIG_ACCESS.ExtractConfig(self, request, progress, results);
    *results = DuplicateText(request + ToUtf16("=" + named->second)).release();
    return *results != nullptr ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS FormsDriver::Route(Self* self, const char16_t* configuration, const char16_t** progress) {
    auto& driver = *static_cast<FormsDriver*>(self);
    const std::string body = driver.routed.emplace_back(BehindHeader(configuration));
    if (body.starts_with("OFFSET=") && EFI_ERROR(driver.refusal))
        return driver.refusal;
    if (body.starts_with("OFFSET="))
        return VARIABLE_CONFIG_ACCESS.RouteConfig(self, configuration, progress);
    const size_t digits = body.find('=') + 1;
    driver.namedValues[body.substr(0, digits - 1)] = body.substr(digits, body.find('&') - digits);
    return EFI_SUCCESS;
}

EFI_STATUS FormsDriver::Answer(Self* self, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, uint8_t type,
                               EFI_IFR_TYPE_VALUE* value, EFI_BROWSER_ACTION_REQUEST* request) {
    auto& driver = *static_cast<FormsDriver*>(self);
    const std::string shown =
        type == EFI_IFR_TYPE_STRING ? HiiText(driver.m_forms, value->string) : std::to_string(value->u64);
    driver.calls.push_back(ActionName(action) + " " + std::to_string(question) + " = " + shown);
    if (!driver.onCall)
        return action <= EFI_BROWSER_ACTION_CHANGED ? EFI_SUCCESS : EFI_UNSUPPORTED;
    Call call{action, question, type, *value, *request};
    return driver.onCall(call);
}

} // namespace host
