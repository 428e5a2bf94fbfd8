#include "netupdate/internet/update_server.h"

#include "frontend/variables.h"
#include "netupdate/internet/client_protocols.h"
#include "platform/build_settings.h"
#include "platform/text.h"
#include "platform/variables.h"

namespace {

// With the terminator.
constexpr size_t DOWNLOAD_PATH_SIZE = 100;

bool UsesPrivateServer() {
    return ReadVariableAs<uint8_t>(u"FTMActiveFlag", FRONT_END_VARIABLE_GUID).value_or(1) == 1;
}

std::string IndexPath() {
    std::string model(BOARD_MODEL);
    std::ranges::replace(model, ' ', '-');
    return std::string("/updates") + (UsesPrivateServer() ? "/private/" : "/public/") + model + ".idx";
}

UpdateOffer OfferOf(const UPDATE_INDEX_ENTRY& entry) {
    if (entry.Version <= ParseUnsigned(FIRMWARE_VERSION))
        return {.kind = UpdateOffer::Kind::UpToDate};

    std::array<char, DOWNLOAD_PATH_SIZE> path{};
    if (FormatInto(path, "%s/%s", PackFormatArguments(entry.ROMPath, entry.Name)) >= path.size()) {
        DebugPrint("The path of the update is too long\n");
        return {.kind = UpdateOffer::Kind::NotFound};
    }
    std::ranges::replace(path, '\\', '/');
    return {.kind = UpdateOffer::Kind::Newer, .fileName = entry.Name.get(), .path = path.data()};
}

} // namespace

const char* UpdateServerName() {
    return (UsesPrivateServer() ? PRIVATE_UPDATE_SERVER : PUBLIC_UPDATE_SERVER).data();
}

UpdateOffer FetchUpdateOffer() {
    NET_HTTP_PROTOCOL* http = gNetworkClients.http;
    const EFI_STATUS status = http->GetIndex(http, http->HttpContext, UpdateServerName(), IndexPath().c_str());
    if (EFI_ERROR(LogFailure(status, "vornhttp->GetIndex = %r\n")) || http->HttpContext->IdexDataptr.empty())
        return {.kind = UpdateOffer::Kind::NotFound};
    return OfferOf(http->HttpContext->IdexDataptr[0]);
}

EFI_STATUS DownloadUpdate(const UpdateOffer& offer, ByteSpan& image) {
    NET_DOWNLOAD_PROTOCOL* download = gNetworkClients.download;
    return download->Download_File(download, UpdateServerName(), offer.path.c_str(), /*unzip=*/true,
                                   /*copyToUsb=*/true, &image);
}
