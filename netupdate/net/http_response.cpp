#include "netupdate/net/http_response.h"

#include "netupdate/net/ascii_fields.h"
#include "platform/debug.h"

namespace {

constexpr unsigned HTTP_OK = 200;
constexpr size_t MAX_HEADER_SIZE = 16384;
constexpr std::string_view END_OF_HEADER = "\r\n\r\n";
constexpr std::string_view CONTENT_LENGTH_FIELD = "content-length";
constexpr std::string_view CONTENT_ENCODING_FIELD = "content-encoding";
constexpr std::string_view TRANSFER_ENCODING_FIELD = "transfer-encoding";
constexpr std::string_view IDENTITY = "identity";

// As in "HTTP/1.1 200".
constexpr std::string_view PROTOCOL_NAME = "HTTP/";
constexpr size_t CODE_OFFSET = 9;
constexpr size_t CODE_LENGTH = 3;

std::optional<std::string_view> FindField(std::string_view header, std::string_view lowerCaseName) {
    while (!header.empty()) {
        std::string_view line = TakeLine(header);
        if (std::ranges::equal(TakeListItem(line, ':'), lowerCaseName, {}, ToLowerAscii))
            return WithoutLeadingBlanks(line);
    }
    return std::nullopt;
}

bool IsIdentity(std::optional<std::string_view> encoding) {
    return !encoding || std::ranges::equal(*encoding, IDENTITY, {}, ToLowerAscii);
}

} // namespace

unsigned GetResponseCode(std::string_view text) {
    const size_t start = text.find(PROTOCOL_NAME);
    if (start == std::string_view::npos || !FitsWithin(start + CODE_OFFSET, CODE_LENGTH, text.size()))
        return 0;
    const std::string_view digits = text.substr(start + CODE_OFFSET, CODE_LENGTH);
    for (size_t i = 0; i < digits.size(); ++i)
        DebugPrint("code[%d] = %c\n", i, digits[i]);
    const auto code = static_cast<unsigned>(LeadingDecimal(digits).value_or(0));
    DebugPrint("GetResponseCode 2 code = %d\n", code);
    return code;
}

CHttpResponse::State CHttpResponse::Add(ByteSpan segment) {
    return m_headerPending ? AddToHeader(segment) : AddToBody(segment);
}

CHttpResponse::State CHttpResponse::AddToHeader(ByteSpan segment) {
    const size_t searched = m_header.size() - std::min(m_header.size(), END_OF_HEADER.size());
    if (m_header.size() > MAX_HEADER_SIZE || !m_header.AppendAll(segment))
        return State::Refused;
    const size_t end = AsAscii(m_header).find(END_OF_HEADER, searched);
    if (end == std::string_view::npos)
        return State::Incomplete;

    m_headerPending = false;
    if (!AcceptHeader(AsAscii(m_header).substr(0, end)))
        return State::Refused;
    return AddToBody(ByteSpan(m_header).subspan(end + END_OF_HEADER.size()));
}

bool CHttpResponse::AcceptHeader(std::string_view header) {
    DebugPrint("%a\n", header);
    if (GetResponseCode(header) != HTTP_OK)
        return false;
    // The body is taken as it comes: nothing here could undo a compression or reassemble chunks.
    if (!IsIdentity(FindField(header, CONTENT_ENCODING_FIELD)) ||
        !IsIdentity(FindField(header, TRANSFER_ENCODING_FIELD))) {
        DebugPrint("HTTP: an encoded body is not supported\n");
        return false;
    }
    const std::optional field = FindField(header, CONTENT_LENGTH_FIELD);
    if (!field)
        return true;
    m_contentLength = LeadingDecimal(*field);
    return m_contentLength && *m_contentLength <= MAX_DOWNLOAD_SIZE && m_body.Reserve(*m_contentLength);
}

CHttpResponse::State CHttpResponse::AddToBody(ByteSpan segment) {
    if (!m_contentLength) {
        m_discardedSize += segment.size();
        return m_discardedSize <= MAX_DOWNLOAD_SIZE ? State::Incomplete : State::Refused;
    }
    if (!m_body.AppendAll(segment.first(std::min(segment.size(), ExpectedSize() - m_body.size()))))
        return State::Refused;
    return m_body.size() == ExpectedSize() ? State::Complete : State::Incomplete;
}
