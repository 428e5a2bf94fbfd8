#include "netupdate/net/download.h"

#define ZLIB_CONST
#include <zlib.h>

#include "frontend/files/file_system.h"
#include "netupdate/net/ascii_fields.h"
#include "netupdate/net/http_response.h"
#include "platform/device_paths.h"
#include "platform/protocol.h"

namespace {

struct [[gnu::packed]] ZipLocalHeader {
    uint32_t signature;
    uint16_t versionNeeded;
    uint16_t flags;
    uint16_t method;
    uint16_t time;
    uint16_t date;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t size;
    uint16_t nameLength;
    uint16_t extraLength;
};
static_assert(sizeof(ZipLocalHeader) == 30);

// Decodes raw deflate data into `output` and cuts that to what came out.
EFI_STATUS Inflate(ByteSpan data, PoolBytes& output) {
    z_stream stream{.next_in = data.data(),
                    .avail_in = static_cast<uInt>(data.size()),
                    .next_out = output.data(),
                    .avail_out = static_cast<uInt>(output.size())};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return EFI_OUT_OF_RESOURCES;
    DebugPrint("puff \n");
    const int result = inflate(&stream, Z_FINISH);
    DebugPrint("puff2 \n");
    output.Truncate(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? EFI_SUCCESS : EFI_CRC_ERROR;
}

bool IsOnRootUsbController(EFI_HANDLE volume) {
    const EFI_DEVICE_PATH_PROTOCOL* bridge = DevicePathFromHandle(volume);
    if (NodeAs<ACPI_HID_DEVICE_PATH>(bridge) == nullptr)
        return false;
    const EFI_DEVICE_PATH_PROTOCOL* controller = NextDevicePathNode(bridge);
    return NodeAs<PCI_DEVICE_PATH>(controller) != nullptr &&
           NodeAs<USB_DEVICE_PATH>(NextDevicePathNode(controller)) != nullptr;
}

// The server chose the name, so it must not choose the folder as well. Null when no name is left.
const char16_t* BareFileName(const char16_t* path) {
    const char16_t* name = path + (TextView(path).find_last_of(u"\\/") + 1);
    return TextView(name).find_first_not_of(u". ") != std::u16string_view::npos ? name : nullptr;
}

EFI_STATUS WriteToRoot(EFI_HANDLE volume, const char16_t* name, ByteSpan contents) {
    FileHandle root;
    FileHandle file;
    EFI_STATUS status = OpenRootDirectory(volume, root);
    if (!EFI_ERROR(status))
        status = OpenFileIn(*root, name, FILE_MODE_CREATE, file);
    return EFI_ERROR(status) ? status : WriteFileAt(std::move(file), contents);
}

EFI_STATUS EFIAPI Download_File(NET_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip,
                                bool copyToUsb, ByteSpan* rom) {
    DebugPrint("Download_File\n");
    if (path == nullptr || self->HttpContext == nullptr)
        return EFI_INVALID_PARAMETER;
    HTTP_CONTEXT& context = *self->HttpContext;
    context.Rom.Reset();

    EFI_STATUS status = LogFailure(HttpGet(context, TextView(host), path), "HTTP_GET File cmd Fail\n");
    if (!EFI_ERROR(status))
        status = LogFailure(HTTP_RecieveFile(context, context.zipRom), "HTTP_RecieveFile Fail\n");
    if (EFI_ERROR(status))
        return status;
    DebugPrint("HTTPptr->zipRomSize = %d\n", context.zipRom.size());

    if (unzip) {
        status = LogFailure(UnzipDownload(context), "File Unzip fail, Status = %r\n");
        context.zipRom.Reset();
        *rom = context.Rom;
    }
    if (copyToUsb && !EFI_ERROR(status))
        LogFailure(CopyFileToUSB(context, unzip), "CopyFileToUSB = %r\n");
    return status;
}

EFI_STATUS EFIAPI GetProgress(NET_DOWNLOAD_PROTOCOL*, size_t* total, size_t* received) {
    const ReceiveProgress progress = GetReceiveProgress();
    *total = progress.total;
    *received = progress.received;
    return EFI_SUCCESS;
}

} // namespace

NET_DOWNLOAD_PROTOCOL gDownloadProtocol{.Download_File = Download_File, .GetProgress = GetProgress};

EFI_STATUS UnzipDownload(HTTP_CONTEXT& context) {
    DebugPrint("Unzip ROM \n");
    ByteReader archive(context.zipRom);
    const auto header = archive.Read<ZipLocalHeader>();
    const std::string_view name = AsAscii(archive.Bytes(header.nameLength));
    archive.Skip(header.extraLength);
    const ByteSpan data = archive.Bytes(header.compressedSize);
    if (!archive.Ok() || name.size() >= OUTPUT_FILE_NAME_SIZE || header.size > MAX_DOWNLOAD_SIZE)
        return EFI_CRC_ERROR;
    DebugPrint(" read Zip File C8outFileName = %a\n", name);

    PoolBytes output;
    if (!output.Resize(header.size))
        return EFI_OUT_OF_RESOURCES;
    if (const EFI_STATUS status = Inflate(data, output); EFI_ERROR(status))
        return status;
    if (const uint32_t crc = Crc32(output); crc != header.crc) {
        DebugPrint("Check CRC32 error: %x != %x\n", +header.crc, crc);
        return EFI_CRC_ERROR;
    }

    DebugPrint("Check CRC32 ok!!\n");
    context.Rom = std::move(output);
    CopyText(context.outFileName, name);
    CopyText(gStg2BackupFileNames1[0].FileName, name);
    DebugPrint("HTTPptr->outFileName = %s, outFileName = %s\n", context.outFileName, name);
    return EFI_SUCCESS;
}

EFI_STATUS CopyFileToUSB(const HTTP_CONTEXT& context, bool unzipped) {
    DebugPrint("CopyFileToUSB\n");
    DebugPrint("gStg2BackupFileNames1[0].FileName = %s\n", gStg2BackupFileNames1[0].FileName);
    const char16_t* name = BareFileName(gStg2BackupFileNames1[0].FileName);
    if (name == nullptr)
        return EFI_INVALID_PARAMETER;

    EFI_STATUS status = EFI_NOT_FOUND;
    for (EFI_HANDLE volume : LocateHandles<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        if (IsOnRootUsbController(volume))
            status = WriteToRoot(volume, name, unzipped ? context.Rom : context.zipRom);
    }
    return status;
}
