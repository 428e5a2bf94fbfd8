// A minimal HTTP/1.1 client: GET requests on one kept-alive connection to the address that was last looked up.
#pragma once

#include "netupdate/net/tcp_transport.h"
#include "netupdate/net/update_index.h"

// A request that could not be sent, a response other than 200 and every receive error.
inline constexpr EFI_STATUS HTTP_FAILED = ~EFI_STATUS{0};

// With the terminator.
inline constexpr size_t OUTPUT_FILE_NAME_SIZE = 128;

struct HTTP_CONTEXT {
    // The unpacked download and its name.
    PoolBytes Rom;
    char16_t outFileName[OUTPUT_FILE_NAME_SIZE];
    // The body of the last download, as it came.
    PoolBytes zipRom;

    EFI_IPv4_ADDRESS StationAddress;
    EFI_IPv4_ADDRESS SubnetMask;
    TCP_TRANSPORT Transport;
    EFI_HANDLE ImageHandle;
    EFI_HANDLE ControllerHandle;
    UpdateIndex IdexDataptr;
};

struct OUTPUT_FILE_NAME {
    char16_t FileName[OUTPUT_FILE_NAME_SIZE];
};

// The name under which a download is stored.
extern OUTPUT_FILE_NAME gStg2BackupFileNames1[1];

struct NET_HTTP_PROTOCOL {
    static constexpr EFI_GUID GUID = "91B026B9-6411-4E82-8426-3AB17C27FC56"_guid;
    using Self = NET_HTTP_PROTOCOL;

    EFI_HANDLE ImageHandle;
    EFI_HANDLE ControllerHandle;
    HTTP_CONTEXT* HttpContext;
    // The network cards; the caller frees the buffer.
    EFI_STATUS(EFIAPI* DeviceHandle)(Self*, size_t* count, EFI_HANDLE** handles);
    EFI_STATUS(EFIAPI* StrToIPv4)(const char16_t* text, EFI_IPv4_ADDRESS* address);
    EFI_STATUS(EFIAPI* HTTPInit)
    (Self*, PoolPtr<HTTP_CONTEXT>* context, const EFI_IPv4_ADDRESS* stationAddress, const EFI_IPv4_ADDRESS* subnetMask);
    // Without `settings` no routes are added.
    EFI_STATUS(EFIAPI* HTTPConnect)(Self*, EFI_HANDLE card, const NET_IP_SETTINGS* settings, HTTP_CONTEXT*);
    // Leaves the entries in the context.
    EFI_STATUS(EFIAPI* GetIndex)(Self*, HTTP_CONTEXT*, const char* host, const char* path);
    void* Reserved;
    EFI_STATUS(EFIAPI* Disconnect)(Self*, HTTP_CONTEXT*);
    OUTPUT_FILE_NAME* OutputFileNames;
};

extern NET_HTTP_PROTOCOL gHttpProtocol;

EFI_STATUS HttpGet(HTTP_CONTEXT& context, std::string_view host, std::string_view path);

// EFI_CONNECTION_FIN when the server closes before the body is whole.
EFI_STATUS HTTP_RecieveFile(HTTP_CONTEXT& context, PoolBytes& body);

struct ReceiveProgress {
    size_t total;
    size_t received;
};

// Of the body that is being received; both are 0 at other times. A timer's notification may ask.
ReceiveProgress GetReceiveProgress();
