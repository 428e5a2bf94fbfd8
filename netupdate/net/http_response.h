// Puts an HTTP response together from the pieces in which it arrives.
#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "platform/pool.h"

// Larger than any flash part. It bounds what a server can make the driver allocate.
inline constexpr size_t MAX_DOWNLOAD_SIZE = size_t{64} << 20;

// The code of the status line; 0 when the text has none.
unsigned GetResponseCode(std::string_view text);

class CHttpResponse {
public:
    enum class State { Incomplete, Complete, Refused };

    // Only a response with the code 200 and a Content-Length ever becomes complete.
    State Add(ByteSpan segment);

    // 0 until the header has told.
    size_t ExpectedSize() const { return m_contentLength.value_or(0); }
    size_t ReceivedSize() const { return m_body.size(); }
    PoolBytes TakeBody() { return std::move(m_body); }

private:
    State AddToHeader(ByteSpan segment);
    bool AcceptHeader(std::string_view header);
    State AddToBody(ByteSpan segment);

    PoolBytes m_header;
    bool m_headerPending = true;
    std::optional<uint64_t> m_contentLength;
    PoolBytes m_body;
    size_t m_discardedSize = 0;
};
