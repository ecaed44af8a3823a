#include "update/net/http_message.h"

#include "platform/modules/orva_network.h"
#include "platform/status_code.h"
#include "platform/text.h"

namespace {

constexpr size_t kMaxNameLength = 127;
constexpr size_t kMaxHeaderSize = 16 << 10;
constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr UINT64 kStatusOk = 200;

// Of a header that starts "HTTP/1.1 200 OK"; 0 for anything else.
UINT64 GetResponseCode(std::string_view header) {
    constexpr size_t kCodeAt = 9;
    constexpr size_t kCodeLength = 3;
    if (!header.starts_with("HTTP/") || header.size() < kCodeAt + kCodeLength) {
        return 0;
    }
    const std::string_view code = header.substr(kCodeAt, kCodeLength);
    Trace("code[0] = %c\n", code[0]);
    Trace("code[1] = %c\n", code[1]);
    Trace("code[2] = %c\n", code[2]);
    return ParseUnsigned(code).value_or(0);
}

std::optional<std::string_view> FindField(std::string_view header, std::string_view name) {
    for (std::string_view line : Split(header, '\n')) {
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && EqualsIgnoreCase(line.substr(0, colon), name)) {
            line.remove_prefix(colon + 1);
            return Trim(line.substr(0, line.find('\r')));
        }
    }
    return std::nullopt;
}

bool IsEncoded(std::string_view header, std::string_view field) {
    return !EqualsIgnoreCase(FindField(header, field).value_or("identity"), "identity");
}

}  // namespace

bool IsRequestSafe(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c > ' ' && c <= '~'; });
}

std::optional<std::string> BuildHttpRequest(std::string_view host, std::string_view path) {
    if (!IsRequestSafe(host) || !IsRequestSafe(path) || std::max(host.size(), path.size()) > kMaxNameLength) {
        return std::nullopt;
    }
    return Format(
        "GET %a HTTP/1.1\r\nAccept: */*\r\nAccept-Encoding: gzip, deflate\r\nHost: %a\r\nConnection: "
        "Keep-Alive\r\n\r\n",
        path, host);
}

EFI_STATUS HttpResponse::Feed(ByteSpan piece) {
    if (in_body_) {
        return AppendToBody(piece);
    }
    const size_t before = header_.size();
    header_.append(piece.begin(), piece.end());
    const size_t end = header_.find(kHeaderEnd, before - std::min(before, kHeaderEnd.size()));
    if (std::min(end, header_.size()) > kMaxHeaderSize) {
        return kHttpFailed;
    }
    if (end == std::string::npos) {
        return EFI_NOT_READY;
    }
    if (const EFI_STATUS status = ReadHeader(std::string_view(header_).substr(0, end)); EFI_ERROR(status)) {
        return status;
    }
    in_body_ = true;
    return AppendToBody(Tail(ContentBytes(header_), end + kHeaderEnd.size()));
}

EFI_STATUS HttpResponse::ReadHeader(std::string_view header) {
    constexpr std::string_view kRule = "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n";
    Trace(kRule);
    Trace("%a\n", header);
    Trace(kRule);
    const std::string_view connection = FindField(header, "Connection").value_or("");
    closes_ = EqualsIgnoreCase(connection, "close") ||
              (header.starts_with("HTTP/1.0") && !EqualsIgnoreCase(connection, "keep-alive"));
    const UINT64 code = GetResponseCode(header);
    Trace("GetResponseCode 2 code = %d\n", code);
    if (code != kStatusOk) {
        return kHttpFailed;
    }
    const std::optional<std::string_view> length_field = FindField(header, "Content-Length");
    const std::optional<UINT64> length = ParseUnsigned(length_field.value_or(""));
    Trace("MediaDataSize = %d\n", length_field ? static_cast<INT64>(length.value_or(0)) : INT64{-1});
    if (IsEncoded(header, "Content-Encoding")) {
        return kHttpFailed;
    }
    if (!length_field) {
        // Such a body ends when the server closes, and could not be told from one that was cut short: it is read and
        // dropped, and the close fails the request.
        until_close_ = true;
        return EFI_SUCCESS;
    }
    if (!length || *length > kMaxDownloadSize || IsEncoded(header, "Transfer-Encoding")) {
        return kHttpFailed;
    }
    body_ = PoolBuffer::Allocate(*length);
    return body_.size() == *length ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS HttpResponse::AppendToBody(ByteSpan piece) {
    if (until_close_) {
        return EFI_NOT_READY;
    }
    piece = piece.first(std::min(piece.size(), body_.size() - received_));
    StoreBytes(body_, received_, piece);
    received_ += piece.size();
    return received_ == body_.size() ? EFI_SUCCESS : EFI_NOT_READY;
}
