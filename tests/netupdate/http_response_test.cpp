#include "netupdate/net/http_response.h"

#include <gmock/gmock.h>

#include "netupdate/net/ip_settings.h"
#include "tests/host/firmware.h"
#include "tests/host/paths.h"

namespace {

using State = CHttpResponse::State;

ByteSpan Ascii(std::string_view text) {
    return BytesOfElements(text);
}

TEST(HttpResponse, OnlyTheCodeTwoHundredIsAccepted) {
    EXPECT_EQ(GetResponseCode("HTTP/1.1 404 Not Found\r\n"), 404U);
    EXPECT_EQ(GetResponseCode("garbage HTTP/1.0 200 OK"), 200U);
    EXPECT_EQ(GetResponseCode("HTTP/1.1 2"), 0U);
    EXPECT_EQ(GetResponseCode("no status line"), 0U);

    CHttpResponse response;
    EXPECT_EQ(response.Add(Ascii("HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nabc")), State::Refused);
}

TEST(HttpResponse, ABodyInTheSameSegmentCompletesAtOnce) {
    CHttpResponse response;
    EXPECT_EQ(response.Add(Ascii("HTTP/1.1 200 OK\r\nServer: x\r\ncontent-length:  10\r\n\r\n0123456789")),
              State::Complete);
    EXPECT_EQ(host::ToBytes(response.TakeBody()), host::ToBytes(Ascii("0123456789")));
}

TEST(HttpResponse, HeaderAndBodyMayBeSplitAnywhere) {
    const std::string_view whole = "HTTP/1.1 200 OK\r\nContent-Length: 6\r\n\r\nabcdefNEXT";
    for (size_t first = 1; first < whole.size() - 4; ++first) {
        for (size_t second = first + 1; second < whole.size() - 4; second += 5) {
            CHttpResponse response;
            EXPECT_EQ(response.Add(Ascii(whole.substr(0, first))), State::Incomplete) << first;
            const State middle = response.Add(Ascii(whole.substr(first, second - first)));
            if (middle == State::Incomplete) {
                EXPECT_LE(response.ReceivedSize(), 6U);
                ASSERT_EQ(response.Add(Ascii(whole.substr(second))), State::Complete) << first << " " << second;
            } else {
                ASSERT_EQ(middle, State::Complete) << first << " " << second;
            }
            EXPECT_EQ(response.ExpectedSize(), 6U);
            EXPECT_EQ(host::ToBytes(response.TakeBody()), host::ToBytes(Ascii("abcdef")));
        }
    }
}

TEST(HttpResponse, WithoutALengthTheBodyNeverCompletes) {
    CHttpResponse response;
    EXPECT_EQ(response.Add(Ascii("HTTP/1.1 200 OK\r\n\r\nsome")), State::Incomplete);
    EXPECT_EQ(response.Add(Ascii("more")), State::Incomplete);
    EXPECT_EQ(response.ExpectedSize(), 0U);
}

TEST(HttpResponse, WhatCannotBeTakenAsItCameIsRefused) {
    const std::string endless = "HTTP/1.1 200 OK\r\nX: " + std::string(4096, 'x');
    for (const std::string_view header : {
             std::string_view("HTTP/1.1 200 OK\r\nContent-Length: 99999999999\r\n\r\n"),
             std::string_view("HTTP/1.1 200 OK\r\nContent-Length: \r\n\r\n"),
             std::string_view("HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Encoding: gzip\r\n\r\n"),
             std::string_view("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"),
         }) {
        CHttpResponse response;
        EXPECT_EQ(response.Add(Ascii(header)), State::Refused) << header;
    }
    CHttpResponse response;
    State state = State::Incomplete;
    for (int i = 0; i < 8 && state == State::Incomplete; ++i)
        state = response.Add(Ascii(endless));
    EXPECT_EQ(state, State::Refused);
}

TEST(StrToIPv4, OnlyAWholeDottedQuadIsStored) {
    struct Case {
        std::u16string_view text;
        std::array<uint8_t, 4> stored;
    };
    constexpr std::array<uint8_t, 4> UNTOUCHED = {9, 9, 9, 9};
    const Case cases[] = {{u" 192.168.1.20", {192, 168, 1, 20}},
                          {u"\t10.0.0.1\r\n", {10, 0, 0, 1}},
                          {u"10.0.0.1 rest", {10, 0, 0, 1}},
                          {u"255.255.255.255", {255, 255, 255, 255}},
                          {u"192.168.1", UNTOUCHED},
                          {u"192.168.1.300", UNTOUCHED},
                          {u"192.168..1", UNTOUCHED},
                          {u"1.2.3.4.5", UNTOUCHED},
                          {u"1.2.3.4x", UNTOUCHED},
                          {u"", UNTOUCHED}};
    for (const Case& test : cases) {
        EFI_IPv4_ADDRESS address{9, 9, 9, 9};
        const std::u16string text(test.text);
        EXPECT_EQ(StrToIPv4(text.c_str(), &address), EFI_SUCCESS);
        EXPECT_EQ(host::ToBytes(AsBytes(address)), host::ToBytes(test.stored)) << host::ToUtf8(test.text);
    }
}

} // namespace
