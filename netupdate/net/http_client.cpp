#include "netupdate/net/http_client.h"

#include "netupdate/net/ascii_fields.h"
#include "netupdate/net/dns_client.h"
#include "netupdate/net/http_response.h"

OUTPUT_FILE_NAME gStg2BackupFileNames1[1] = {{u"\\Download.zip"}};

namespace {

constexpr uint16_t HTTP_PORT = 80;

constexpr std::string_view GET_REQUEST = "GET %a HTTP/1.1\r\n"
                                         "Accept: */*\r\n"
                                         "Accept-Encoding: gzip, deflate\r\n"
                                         "Host: %a\r\n"
                                         "Connection: Keep-Alive\r\n"
                                         "\r\n";

volatile size_t gExpectedSize;
volatile size_t gReceivedSize;

EFI_STATUS AsReceiveFailure(EFI_STATUS status, std::string_view logText) {
    if (status == EFI_CONNECTION_FIN)
        return status;
    DebugPrint(logText);
    return HTTP_FAILED;
}

EFI_STATUS ReceiveResponse(TCP_TRANSPORT& transport, CHttpResponse& response) {
    if (EFI_ERROR(LogFailure(transport.StartReceive(), "HTTP Receive Fail: %r\n")))
        return HTTP_FAILED;
    for (;;) {
        ByteSpan segment;
        if (const EFI_STATUS status = transport.FinishReceive(segment); EFI_ERROR(status))
            return AsReceiveFailure(status, "Fail6\n");

        const CHttpResponse::State state = response.Add(segment);
        gExpectedSize = response.ExpectedSize();
        gReceivedSize = response.ReceivedSize();
        if (state != CHttpResponse::State::Incomplete)
            return state == CHttpResponse::State::Complete ? EFI_SUCCESS : HTTP_FAILED;

        if (const EFI_STATUS status = transport.StartReceive(); EFI_ERROR(status))
            return AsReceiveFailure(status, "Fail1\n");
    }
}

void LogBestEntry(const UPDATE_INDEX_ENTRY& entry) {
    DebugPrint("Final (HTTPptr->IdexDataptr)->Module_name = %s\n", entry.Module_name);
    DebugPrint("Final (HTTPptr->IdexDataptr)->Version = %04d\n", entry.Version);
    DebugPrint("Final (HTTPptr->IdexDataptr)->ROMPath = %s\n", entry.ROMPath);
    DebugPrint("Final (HTTPptr->IdexDataptr)->Name = %s\n", entry.Name);
}

EFI_STATUS EFIAPI HTTPDeviceHandle(NET_HTTP_PROTOCOL*, size_t* count, EFI_HANDLE** handles) {
    return LocateNetworkHandles(EFI_TCP4_PROTOCOL::SERVICE_BINDING_GUID, "Locate Handle Buffer = %r\n", count, handles);
}

EFI_STATUS EFIAPI HTTPInit(NET_HTTP_PROTOCOL* self, PoolPtr<HTTP_CONTEXT>* result,
                           const EFI_IPv4_ADDRESS* stationAddress, const EFI_IPv4_ADDRESS* subnetMask) {
    DebugPrint("HTTP Init Start\n");
    *result = MakePoolObject<HTTP_CONTEXT>();
    if (!*result)
        return LogFailure(EFI_OUT_OF_RESOURCES, "Allocate memory fail\n");

    HTTP_CONTEXT& context = **result;
    context.StationAddress = *stationAddress;
    context.SubnetMask = *subnetMask;
    context.ImageHandle = self->ImageHandle;
    context.ControllerHandle = self->ControllerHandle;
    return EFI_SUCCESS;
}

EFI_STATUS EFIAPI HTTPConnect(NET_HTTP_PROTOCOL*, EFI_HANDLE card, const NET_IP_SETTINGS* settings,
                              HTTP_CONTEXT* context) {
    if (card == nullptr)
        return EFI_ABORTED;
    DebugPrint("HTTP Connect\n");
    const EFI_TCP4_ACCESS_POINT ends{.StationAddress = context->StationAddress,
                                     .SubnetMask = context->SubnetMask,
                                     .RemoteAddress = gResolvedAddress,
                                     .RemotePort = HTTP_PORT,
                                     .ActiveFlag = true};
    const EFI_STATUS status = context->Transport.Connect(card, context->ImageHandle, ends, settings);
    if (!EFI_ERROR(status))
        DebugPrint("HTTP Start\n");
    return status;
}

EFI_STATUS EFIAPI GetIndex(NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context, const char* host, const char* path) {
    context->IdexDataptr.Reset();
    EFI_STATUS status = HttpGet(*context, TextView(host), TextView(path));
    DebugPrint("GET_Idx Status = %r\n", status);
    if (EFI_ERROR(LogFailure(status, "HTTP_GET cmd fail\n")))
        return status;

    PoolBytes text;
    status = HTTP_RecieveFile(*context, text);
    DebugPrint("HTTP_RecieveFile end, Status = %r\n", status);
    DebugPrint("contentBufferSize = %d\n", text.size());
    if (EFI_ERROR(status))
        return status;

    context->IdexDataptr = AnalyzeIdx(AsAscii(text));
    if (!context->IdexDataptr.empty())
        LogBestEntry(context->IdexDataptr[0]);
    return status;
}

EFI_STATUS EFIAPI HTTPDisconnect(NET_HTTP_PROTOCOL*, HTTP_CONTEXT* context) {
    DebugPrint("HTTP Disconnect\n");
    return context->Transport.Close();
}

} // namespace

NET_HTTP_PROTOCOL gHttpProtocol{.DeviceHandle = HTTPDeviceHandle,
                                .StrToIPv4 = StrToIPv4,
                                .HTTPInit = HTTPInit,
                                .HTTPConnect = HTTPConnect,
                                .GetIndex = GetIndex,
                                .Disconnect = HTTPDisconnect,
                                .OutputFileNames = gStg2BackupFileNames1};

EFI_STATUS HttpGet(HTTP_CONTEXT& context, std::string_view host, std::string_view path) {
    std::array<char, TCP_TRANSPORT::MAX_TRANSMIT_SIZE> buffer{};
    const size_t length = FormatInto(buffer, GET_REQUEST, PackFormatArguments(path, host));
    EFI_STATUS status = EFI_BAD_BUFFER_SIZE;
    if (length < buffer.size()) {
        DebugPrint("TransferData = %a\n", buffer.data());
        status = context.Transport.Transmit(BytesOfElements(buffer).first(length));
    }
    DebugPrint("HttpTransmit Status = %r\n", status);
    return EFI_ERROR(LogFailure(status, "GET Fail\n")) ? HTTP_FAILED : EFI_SUCCESS;
}

EFI_STATUS HTTP_RecieveFile(HTTP_CONTEXT& context, PoolBytes& body) {
    DebugPrint("HTTP ReceiveFile1\n");
    body.Reset();
    CHttpResponse response;
    const EFI_STATUS status = ReceiveResponse(context.Transport, response);
    DebugPrint("ReceiveFile fin, Status = %r\n", status);
    gExpectedSize = 0;
    gReceivedSize = 0;
    if (!EFI_ERROR(status))
        body = response.TakeBody();
    return status;
}

ReceiveProgress GetReceiveProgress() {
    return {.total = gExpectedSize, .received = gReceivedSize};
}
