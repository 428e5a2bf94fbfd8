// What a download costs as it grows. The body is put together as it arrives, so its time should grow in step with
// its size.

#include <gtest/gtest.h>

#include "netupdate/internet/client_protocols.h"
#include "tests/host/network.h"
#include "tests/support/figures.h"

namespace host {
namespace {

constexpr size_t MEBIBYTE = size_t{1} << 20;
constexpr int RUNS = 5;

class DownloadBench : public testing::Test {
protected:
    DownloadBench() {
        InstallNetworkProtocols();
        m_card.segmentDelay = Duration{0};
    }

    // The server's answers for the coming runs, made before the clock runs.
    void Prepare(size_t size) {
        const std::string header = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n";
        for (int run = 0; run < RUNS; ++run) {
            m_card.segments.emplace_back(header.begin(), header.end());
            m_card.segments.emplace_back(size, 0xA5);
        }
    }

    // One download of that many bytes over a connection of its own.
    void Download(size_t size) {
        NET_HTTP_PROTOCOL& http = *gNetworkClients.http;
        NET_DOWNLOAD_PROTOCOL& download = *gNetworkClients.download;
        const EFI_IPv4_ADDRESS address{192, 0, 2, 77};
        const EFI_IPv4_ADDRESS mask{255, 255, 255, 0};
        PoolPtr<HTTP_CONTEXT> context;
        http.HTTPInit(&http, &context, &address, &mask);
        http.HTTPConnect(&http, m_card.Handle(), nullptr, context.get());
        download.HttpContext = context.get();

        ByteSpan body;
        download.Download_File(&download, "update.vorn.example", "/f/FILE.CAP", false, false, &body);
        if (context->zipRom.size() != size)
            Fatal("the download was not whole");
        download.HttpContext = nullptr;
    }

    NetworkCard& m_card = NetworkCard::Add();
};

TEST_F(DownloadBench, TimeGrowsInStepWithTheSize) {
    Prepare(MEBIBYTE);
    const double small = MicrosecondsPerRun(RUNS, [&](int) { Download(MEBIBYTE); });
    Prepare(16 * MEBIBYTE);
    const double large = MicrosecondsPerRun(RUNS, [&](int) { Download(16 * MEBIBYTE); });
    ReportFigure("Download of 16 MiB against one of 1 MiB", large / small, 20, "times as long");
}

} // namespace
} // namespace host
