#pragma once

#include <optional>
#include <string>

#include "platform/pool.h"

// Neither a download nor the image in it may be larger.
inline constexpr size_t kMaxDownloadSize = 64 << 20;

// Whether a text can stand in a request as it is: visible ASCII characters only.
bool IsRequestSafe(std::string_view text);

// Nothing when the host or the path is unsafe or too long.
std::optional<std::string> BuildHttpRequest(std::string_view host, std::string_view path);

// Gathers a response from the pieces in which it arrives. Only a file sent as it is, with status 200 and a
// Content-Length, is accepted; one without a length is read to the server's close.
class HttpResponse {
public:
    // EFI_NOT_READY while more is to come.
    EFI_STATUS Feed(ByteSpan piece);

    size_t expected() const { return body_.size(); }
    size_t received() const { return received_; }
    PoolBuffer TakeBody() { return std::move(body_); }
    // Whether the server closes the connection after this response.
    bool closes() const { return closes_; }

private:
    EFI_STATUS ReadHeader(std::string_view header);
    EFI_STATUS AppendToBody(ByteSpan piece);

    std::string header_;
    bool in_body_ = false;
    bool until_close_ = false;
    bool closes_ = false;
    PoolBuffer body_;
    size_t received_ = 0;
};
