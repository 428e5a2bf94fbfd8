#include <gmock/gmock.h>

#include "frontend/variables.h"
#include "netupdate/internet/client_protocols.h"
#include "netupdate/internet/update_connection.h"
#include "netupdate/internet/update_server.h"
#include "platform/build_settings.h"
#include "tests/host/firmware.h"
#include "tests/host/network.h"
#include "tests/host/reports.h"
#include "tests/host/variables.h"

namespace host {
namespace {

using testing::ElementsAre;

constexpr EFI_IPv4_ADDRESS LEASE{192, 0, 2, 77};
constexpr EFI_IPv4_ADDRESS GATEWAY{192, 0, 2, 1};
constexpr EFI_IPv4_ADDRESS MASK{255, 255, 255, 0};
constexpr EFI_IPv4_ADDRESS SERVER{198, 51, 100, 80};
constexpr std::string_view HOST = "update.vorn.example";

Bytes Ascii(std::string_view text) {
    return ToBytes(BytesOfElements(text));
}

void Append16(Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

// The answer of a name server that knows the host under another name.
Bytes AliasThenAddress(ByteSpan query, uint16_t idChange = 0) {
    Bytes answer(query.begin(), query.end());
    answer[0] ^= static_cast<uint8_t>(idChange >> 8);
    answer[1] ^= static_cast<uint8_t>(idChange);
    answer[2] = 0x81;
    answer[3] = 0x80;
    answer[7] = 2;
    const Bytes alias{3, 'c', 'd', 'n', 0xC0, 12};
    for (const uint16_t field : {uint16_t{0xC00C}, uint16_t{5}, uint16_t{1}, uint16_t{0}, uint16_t{60}})
        Append16(answer, field);
    Append16(answer, static_cast<uint16_t>(alias.size()));
    answer.insert(answer.end(), alias.begin(), alias.end());
    for (const uint16_t field : {uint16_t{0xC00C}, uint16_t{1}, uint16_t{1}, uint16_t{0}, uint16_t{60}, uint16_t{4}})
        Append16(answer, field);
    answer.insert(answer.end(), SERVER.begin(), SERVER.end());
    return answer;
}

class NetworkClients : public testing::Test {
protected:
    NetworkClients() { InstallNetworkProtocols(); }

    NetworkCard& m_card = NetworkCard::Add();
    NET_CABLE_PROTOCOL& m_cable = *gNetworkClients.cable;
    NET_DNS_PROTOCOL& m_dns = *gNetworkClients.dns;
    NET_HTTP_PROTOCOL& m_http = *gNetworkClients.http;
};

TEST_F(NetworkClients, DhcpWaitsForTheAddressItselfAndCopiesTheRoutes) {
    m_card.lease = LEASE;
    m_card.routes = {{{0, 0, 0, 0}, {0, 0, 0, 0}, GATEWAY}};
    NET_IP_SETTINGS settings{};
    const Duration start = Now();
    ASSERT_EQ(m_cable.Start(&m_cable, m_card.Handle(), &settings), EFI_SUCCESS) << DebugLog();
    EXPECT_GE(Now() - start, m_card.leaseDelay);
    EXPECT_EQ(settings.StationAddress, LEASE);
    EXPECT_EQ(settings.SubnetMask, MASK);
    ASSERT_EQ(settings.RouteTable.size(), 1U);
    EXPECT_EQ(settings.RouteTable[0], m_card.routes[0]);
}

TEST_F(NetworkClients, DhcpWithoutAServerGivesUpAtItsTimeLimit) {
    NET_IP_SETTINGS settings{};
    EXPECT_EQ(m_cable.Start(&m_cable, nullptr, &settings), EFI_INVALID_PARAMETER);
    EXPECT_EQ(m_cable.Start(&m_cable, m_card.Handle(), nullptr), EFI_INVALID_PARAMETER);

    const Duration start = Now();
    EXPECT_EQ(m_cable.Start(&m_cable, m_card.Handle(), &settings), EFI_TIMEOUT);
    EXPECT_GE(Now() - start, std::chrono::seconds(DHCP_TIME_LIMIT_SECONDS - 1));
    EXPECT_LE(Now() - start, std::chrono::seconds(DHCP_TIME_LIMIT_SECONDS + 1));
    EXPECT_EQ(settings.StationAddress, EFI_IPv4_ADDRESS{});
}

class DnsClient : public NetworkClients {
protected:
    EFI_STATUS LookUp() {
        gStationAddress = LEASE;
        gNameServerAddress = GATEWAY;
        EFI_STATUS status = m_dns.DNSInit(&m_dns, &m_context, &MASK);
        if (status == EFI_SUCCESS)
            status = m_dns.DNSConnect(&m_dns, m_card.Handle(), nullptr, m_context.get());
        return status == EFI_SUCCESS ? m_dns.GetIPbyName(&m_dns, m_context.get(), HOST.data()) : status;
    }

    PoolPtr<DNS_CONTEXT> m_context;
};

TEST_F(DnsClient, TheAddressBehindAnAliasIsFound) {
    m_card.nameServer = [](ByteSpan query) { return AliasThenAddress(query); };
    ASSERT_EQ(LookUp(), EFI_SUCCESS);
    EXPECT_EQ(gResolvedAddress, SERVER);
    ASSERT_EQ(m_card.queries.size(), 1U);
    EXPECT_EQ(m_card.queries[0].size(), 17 + HOST.size() + 1);
}

TEST_F(DnsClient, AnotherTransactionIdIsNoAnswerAndLeavesTheAddress) {
    gResolvedAddress = LEASE;
    m_card.nameServer = [](ByteSpan query) { return AliasThenAddress(query, 0x0100); };
    EXPECT_EQ(LookUp(), DNS_RESPONSE_UNUSABLE);
    EXPECT_EQ(gResolvedAddress, LEASE);
}

TEST_F(DnsClient, ASilentServerTimesOutAndTheReceiveIsTakenBack) {
    const Duration start = Now();
    EXPECT_EQ(LookUp(), EFI_TIMEOUT);
    EXPECT_GE(Now() - start, 10s);
    EXPECT_LE(Now() - start, 11s);
    // Armed, it would complete into the transport of the next attempt.
    EXPECT_EQ(m_card.ArmedReceives(), 0U);
    m_context.reset();
    EXPECT_EQ(m_card.OpenChildren(), 0U);
}

class HttpClient : public NetworkClients {
protected:
    void SetUp() override {
        gResolvedAddress = SERVER;
        ASSERT_EQ(m_http.HTTPInit(&m_http, &m_context, &LEASE, &MASK), EFI_SUCCESS);
        ASSERT_EQ(m_http.HTTPConnect(&m_http, m_card.Handle(), nullptr, m_context.get()), EFI_SUCCESS);
        gNetworkClients.download->HttpContext = m_context.get();
    }

    static std::string Request(std::string_view path) {
        return "GET " + std::string(path) +
               " HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: " + std::string(HOST) +
               "\r\nConnection: Keep-Alive\r\n\r\n";
    }

    EFI_STATUS Download(ByteSpan& body) {
        NET_DOWNLOAD_PROTOCOL& download = *gNetworkClients.download;
        return download.Download_File(&download, HOST.data(), "/f/FILE.CAP", false, false, &body);
    }

    PoolPtr<HTTP_CONTEXT> m_context;
};

TEST_F(HttpClient, IndexAndFileComeOverOneConnectionWithTheProgressCounted) {
    const std::string index = "<version> 3900\r\n<release-date> 1/2/2018\r\n<path> /f/FILE.CAP\r\n";
    const Bytes file(10000, 0x5A);
    m_card.segments = {Ascii("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(index.size()) + "\r\n\r\n" + index),
                       Ascii("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n"), file};
    ASSERT_EQ(m_http.GetIndex(&m_http, m_context.get(), HOST.data(), "/i/B.idx"), EFI_SUCCESS);
    ASSERT_EQ(m_context->IdexDataptr.size(), 1U);
    EXPECT_EQ(m_context->IdexDataptr[0].Version, 3900U);

    std::vector<std::pair<size_t, size_t>> progress;
    for (const Duration when : {250ms, 350ms}) {
        After(when, [&] {
            size_t total = 0;
            size_t received = 0;
            gNetworkClients.download->GetProgress(gNetworkClients.download, &total, &received);
            progress.emplace_back(total, received);
        });
    }
    ByteSpan body;
    ASSERT_EQ(Download(body), EFI_SUCCESS);
    // Without unpacking, the file stays where it was received.
    EXPECT_EQ(ToBytes(m_context->zipRom), file);
    // The file arrives in segments of 4096 bytes, each a turn of 100 ms after the one before.
    EXPECT_THAT(progress, ElementsAre(std::pair{10000, 4096}, std::pair{10000, 8192}));
    EXPECT_EQ(GetReceiveProgress().total, 0U);
    EXPECT_EQ(GetReceiveProgress().received, 0U);
    EXPECT_EQ(m_card.requests, Request("/i/B.idx") + Request("/f/FILE.CAP"));
}

TEST_F(HttpClient, WhatDoesNotFitItsBufferIsRefused) {
    const std::string longPath = "/" + std::string(TCP_TRANSPORT::MAX_TRANSMIT_SIZE, 'p');
    EXPECT_EQ(m_http.GetIndex(&m_http, m_context.get(), HOST.data(), longPath.c_str()), HTTP_FAILED);
    EXPECT_TRUE(m_card.requests.empty());

    // The download path holds 99 characters.
    const std::string index =
        "<version> 3999\n<release-date> 1/2/2018\n<path> /" + std::string(90, 'd') + "/FILE.CAP\n";
    m_card.segments = {
        Ascii("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(index.size()) + "\r\n\r\n" + index)};
    m_http.HttpContext = m_context.get();
    EXPECT_EQ(FetchUpdateOffer().kind, UpdateOffer::Kind::NotFound);
    ASSERT_EQ(m_context->IdexDataptr.size(), 1U);
}

TEST_F(HttpClient, TheFactoryFlagChoosesTheServerAndTheIndex) {
    struct Case {
        std::optional<uint8_t> flag;
        std::string request;
    };
    const Case cases[] = {
        {std::nullopt, "GET /updates/private/VORN-K770-MAXI.idx HTTP/1.1\r\n"
                       "Accept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: update-private.vorn.example\r\n"},
        {1, "GET /updates/private/VORN-K770-MAXI.idx HTTP/1.1\r\n"
            "Accept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: update-private.vorn.example\r\n"},
        {0, "GET /updates/public/VORN-K770-MAXI.idx HTTP/1.1\r\n"
            "Accept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: update.vorn.example\r\n"},
    };
    m_http.HttpContext = m_context.get();
    for (const Case& test : cases) {
        if (test.flag)
            StoreVariable(u"FTMActiveFlag", FRONT_END_VARIABLE_GUID, {*test.flag});
        m_card.requests.clear();
        // An index without a single entry offers nothing, rather than being up to date.
        m_card.Serve(BytesOfElements(std::string_view("no entries")));
        EXPECT_EQ(FetchUpdateOffer().kind, UpdateOffer::Kind::NotFound);
        EXPECT_THAT(m_card.requests, testing::StartsWith(test.request));
    }
}

TEST_F(HttpClient, ASilentServerCostsTheIdleLimitAndTheConnection) {
    m_card.segments = {Ascii("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly a part")};
    const Duration start = Now();
    ByteSpan body;
    EXPECT_EQ(Download(body), HTTP_FAILED);
    EXPECT_GE(Now() - start, std::chrono::seconds(HTTP_IDLE_LIMIT_SECONDS));
    EXPECT_LE(Now() - start, std::chrono::seconds(HTTP_IDLE_LIMIT_SECONDS + 1));
    EXPECT_EQ(m_card.OpenChildren(), 0U);
    EXPECT_EQ(Download(body), HTTP_FAILED);
}

TEST_F(HttpClient, ResponsesThatCannotCompleteEndAtOnce) {
    struct Case {
        std::string response;
        EFI_STATUS status;
    };
    const Case cases[] = {
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", HTTP_FAILED},
        {"HTTP/1.1 200 OK\r\n\r\nthe body runs until the server closes", EFI_CONNECTION_FIN},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\ncut short", EFI_CONNECTION_FIN},
    };
    for (const Case& test : cases) {
        m_card.segments = {Ascii(test.response)};
        m_card.closesAfterSegments = true;
        ByteSpan body;
        EXPECT_EQ(Download(body), test.status) << test.response;
        EXPECT_EQ(GetReceiveProgress().total, 0U);
        SetUp();
    }
}

TEST(UpdateConnection, TheSecondCardIsTriedWhenTheFirstGetsNoLease) {
    NetworkCard& first = NetworkCard::Add();
    NetworkCard& second = NetworkCard::Add();
    second.lease = LEASE;
    second.nameServer = [](ByteSpan query) { return AliasThenAddress(query); };
    ASSERT_EQ(ConnectUpdateNetwork({.type = ConnectionType::Dhcp, .serverName = HOST.data()}), EFI_SUCCESS);
    EXPECT_TRUE(IsUpdateNetworkConnected());
    EXPECT_TRUE(first.queries.empty());
    EXPECT_EQ(second.queries.size(), 1U);
    EXPECT_EQ(second.OpenChildren(), 1U); // the connection to the server

    TakeUpdateNetworkDown();
    EXPECT_FALSE(IsUpdateNetworkConnected());
    EXPECT_EQ(second.OpenChildren(), 0U);
}

TEST(UpdateConnection, ASilentNameServerIsAskedThriceAndLeavesNothingOpen) {
    NetworkCard& card = NetworkCard::Add();
    card.lease = LEASE;
    EXPECT_EQ(ConnectUpdateNetwork({.type = ConnectionType::Dhcp, .serverName = HOST.data()}), EFI_TIMEOUT);
    EXPECT_FALSE(IsUpdateNetworkConnected());
    EXPECT_EQ(card.queries.size(), 3U);
    EXPECT_EQ(card.ArmedReceives(), 0U);
    EXPECT_EQ(card.OpenChildren(), 0U);
}

} // namespace
} // namespace host
