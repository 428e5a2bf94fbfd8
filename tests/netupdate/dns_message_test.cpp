/*
 * Tests the building of a DNS query and the reading of an address from the reply, on datagrams put
 * together byte by byte. The fixture builds one query before each test, and Response turns its
 * question into a reply with chosen ID, flags and answers, so that a test can spoil one thing at a
 * time. Refused replies are told apart by the reason in the debug log, since the reader returns
 * the same empty result for all of them.
 */
#include "netupdate/net/dns_message.h"

#include <gmock/gmock.h>

#include "tests/host/firmware.h"
#include "tests/host/paths.h"
#include "tests/host/reports.h"

namespace {

// The two bytes differ, so a swapped byte order would show in the expected query.
constexpr uint16_t TRANSACTION_ID = 0x4A7C;
constexpr std::string_view HOST = "update.vorn.example";

// The parts of an answer that vary between tests; Response adds the owner name, the time to live
// and the data length.
struct Record {
    uint16_t type;
    uint16_t recordClass;
    host::Bytes data;
};

// Network order, high byte first: 0x4A7C becomes 4A 7C.
void AppendU16(host::Bytes& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

class DnsAnswer : public testing::Test {
protected:
    void SetUp() override {
        m_query = host::ToBytes(BuildDnsQuery(TRANSACTION_ID, HOST, m_buffer));
        // Response copies from offset 12 of the query, so an empty one has to stop the test here.
        ASSERT_FALSE(m_query.empty());
    }

    // The query's question follows the header; each answer names it by a pointer to offset 12.
    host::Bytes Response(std::initializer_list<Record> answers, uint16_t id = TRANSACTION_ID,
                         uint16_t flags = 0x8180) const {
        // The header is six 16-bit fields: ID, flags, then the counts of questions, answers,
        // authority and additional records. The default flags 0x8180 mean a response with
        // recursion desired and available and no error.
        host::Bytes response;
        for (const uint16_t field :
             {id, flags, uint16_t{1}, static_cast<uint16_t>(answers.size()), uint16_t{0}, uint16_t{0}})
            AppendU16(response, field);
        response.insert(response.end(), m_query.begin() + 12, m_query.end());
        for (const Record& answer : answers) {
            // The top two bits mark a compression pointer and the other 14 hold the offset, here
            // 0x00C.
            AppendU16(response, 0xC00C);
            AppendU16(response, answer.type);
            AppendU16(response, answer.recordClass);
            // The time to live, four bytes that make 256 seconds.
            for (const uint8_t byte : {0, 0, 1, 0})
                response.push_back(byte);
            AppendU16(response, static_cast<uint16_t>(answer.data.size()));
            response.insert(response.end(), answer.data.begin(), answer.data.end());
        }
        return response;
    }

    std::optional<EFI_IPv4_ADDRESS> Read(const host::Bytes& response) const {
        return ReadDnsAddress(m_query, response);
    }

    std::array<uint8_t, DNS_MAX_QUERY_SIZE> m_buffer{};
    host::Bytes m_query;
};

host::Bytes Cut(host::Bytes bytes, size_t size) {
    bytes.resize(size);
    return bytes;
}

constexpr uint16_t A = 1;
constexpr uint16_t CNAME = 5;
constexpr uint16_t IN = 1;
const host::Bytes ADDRESS{198, 51, 100, 7};

TEST_F(DnsAnswer, TheQueryAsksForOneAddressWithRecursion) {
    // After the 12-byte header each label follows its length (6, 4, 7), a zero ends the name, and
    // type 1 and class 1 close the 37 bytes.
    const host::Bytes expected{0x4A, 0x7C, 0x01, 0x00, 0,   1,   0, 0,   0,   0,   0,   0, 6,
                               'u',  'p',  'd',  'a',  't', 'e', 4, 'v', 'o', 'r', 'n', 7, 'e',
                               'x',  'a',  'm',  'p',  'l', 'e', 0, 0,   1,   0,   1};
    EXPECT_EQ(m_query, expected);
    // A label may have 63 characters at most, so 64 is one too many. The long name has only legal
    // labels but comes to 319 characters, beyond the 255 bytes a name may take.
    const std::string longLabel(64, 'a');
    const std::string longName = std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
                                 std::string(63, 'd') + "." + std::string(63, 'e');
    for (const std::string_view bad : {std::string_view(""), std::string_view("a..b"), std::string_view(".a"),
                                       std::string_view(longLabel), std::string_view(longName)})
        EXPECT_TRUE(BuildDnsQuery(1, bad, m_buffer).empty()) << bad;
}

TEST_F(DnsAnswer, AnAliasIsSkippedByItsWholeLength) {
    // A length whose low byte is 0x80 or more must not be read as negative.
    host::Bytes alias(0x90, 0);
    alias[0] = 3;
    // 0x90 is 144, but -112 as a signed byte; with that step the reader would miss the address
    // record behind the alias.
    const auto address = Read(Response({{CNAME, IN, alias}, {A, IN, ADDRESS}}));
    ASSERT_TRUE(address);
    EXPECT_EQ(host::ToBytes(AsBytes(*address)), ADDRESS);
}

TEST_F(DnsAnswer, UnusableResponsesSayWhy) {
    struct Case {
        host::Bytes response;
        std::string reason;
    };
    host::Bytes otherQuestion = Response({{A, IN, ADDRESS}});
    // Offset 12 holds the first label's length and 13 its first letter. A change of case alone is
    // enough for a refusal, so the name is compared byte for byte.
    otherQuestion[13] = 'U';
    host::Bytes noTypeA = Response({});
    // Offsets 34 and 36 of the 37 bytes are the low bytes of the question's type and class. The
    // name still matches, so a different reason is expected.
    noTypeA[m_query.size() - 3] = 2;
    noTypeA[m_query.size() - 1] = 3;
    // Flags 0x8100 lack "recursion available" and 0x0080 lack the response bit. The last case is
    // one byte short of a whole header.
    const Case cases[] = {
        {Response({{A, IN, ADDRESS}}, TRANSACTION_ID ^ 1), "Transaction ID wrong!"},
        {Response({{A, IN, ADDRESS}}, TRANSACTION_ID, 0x8100), "Query error: not standard query!"},
        {Response({{A, IN, ADDRESS}}, TRANSACTION_ID, 0x0080), "Query error: not standard query!"},
        {otherQuestion, "question query wrong!"},
        {noTypeA, "Not Type A,Class IN!"},
        {Response({{A, 3, ADDRESS}, {CNAME, IN, {0}}}), "no IP answer!"},
        // An address record must hold an address.
        {Response({{A, IN, {1, 2, 3}}, {A, IN, {1, 2, 3, 4, 5}}}), "no IP answer!"},
        {Cut(Response({{A, IN, ADDRESS}}), 11), "question query wrong!"},
    };
    for (const Case& test : cases) {
        // Cleared for each case, since several share a reason and an earlier message would satisfy
        // a later check.
        host::DebugLog().clear();
        EXPECT_EQ(Read(test.response), std::nullopt) << test.reason;
        EXPECT_THAT(host::DebugLog(), testing::HasSubstr(test.reason));
    }
}

TEST_F(DnsAnswer, NothingIsReadBeyondTheDatagram) {
    const host::Bytes whole = Response({{CNAME, IN, host::Bytes(20, 0)}, {A, IN, ADDRESS}});
    // If the whole reply were not readable, the refusals below would prove nothing.
    ASSERT_TRUE(Read(whole));
    // Each cut copy lives on the heap by itself, so that a read past its end is caught.
    for (size_t size = m_query.size(); size < whole.size(); ++size) {
        // Allocated at the exact size: a vector shortened by resize keeps its capacity, and a read
        // past its end could stay inside the allocation.
        const std::unique_ptr<uint8_t[]> cut(new uint8_t[size]);
        std::copy_n(whole.begin(), size, cut.get());
        EXPECT_EQ(ReadDnsAddress(m_query, {cut.get(), size}), std::nullopt) << size;
    }

    // Many answers counted, none there.
    host::Bytes counted = Response({});
    // Bytes 6 and 7 are the answer count, here 65535.
    counted[6] = counted[7] = 0xFF;
    EXPECT_EQ(Read(counted), std::nullopt);
}

TEST_F(DnsAnswer, AnOwnerNameInFullIsSkippedLabelByLabel) {
    host::Bytes response = Response({});
    // Response({}) counted no answers, so the one appended by hand is counted here.
    response[7] = 1;
    // Leaving off the last 4 bytes, type and class, keeps the 21 bytes of the name with its
    // closing zero.
    response.insert(response.end(), m_query.begin() + 12, m_query.end() - 4);
    // Type, class, the time to live as two halves (0 and 60) and the data length.
    for (const uint16_t field : {A, IN, uint16_t{0}, uint16_t{60}, uint16_t{4}})
        AppendU16(response, field);
    response.insert(response.end(), ADDRESS.begin(), ADDRESS.end());
    const auto address = Read(response);
    ASSERT_TRUE(address);
    EXPECT_EQ(host::ToBytes(AsBytes(*address)), ADDRESS);
}

} // namespace
