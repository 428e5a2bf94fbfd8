// Fetches a file over the HTTP client's connection, unpacks it and keeps a copy on the USB drives.
#pragma once

#include "netupdate/net/http_client.h"

struct NET_DOWNLOAD_PROTOCOL {
    static constexpr EFI_GUID GUID = "F43B7AC1-F230-4037-B208-095D64858CB6"_guid;
    using Self = NET_DOWNLOAD_PROTOCOL;

    HTTP_CONTEXT* HttpContext;
    // With `unzip`, `rom` gets the unpacked file, which stays the context's. A failed copy fails nothing.
    EFI_STATUS(EFIAPI* Download_File)
    (Self*, const char* host, const char* path, bool unzip, bool copyToUsb, ByteSpan* rom);
    EFI_STATUS(EFIAPI* GetProgress)(Self*, size_t* total, size_t* received);
};

extern NET_DOWNLOAD_PROTOCOL gDownloadProtocol;

// Unpacks the first entry of the ZIP archive `zipRom` into `Rom` and notes its name. Whatever is wrong with the archive
// is EFI_CRC_ERROR.
EFI_STATUS UnzipDownload(HTTP_CONTEXT& context);

// Writes the unpacked file, or else the archive, to the root folder of every USB drive.
EFI_STATUS CopyFileToUSB(const HTTP_CONTEXT& context, bool unzipped);
