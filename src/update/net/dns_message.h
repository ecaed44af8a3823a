#pragma once

#include <optional>
#include <string_view>

#include "platform/bytes.h"

// A query for the host's IPv4 address. Nothing for a name with an empty or over-long label, or that is too long itself.
std::optional<Bytes> BuildDnsQuery(UINT16 transaction_id, std::string_view host);

// The first address in a response to `query`; nothing when the response is malformed, answers something else or holds
// no address.
std::optional<EFI_IPv4_ADDRESS> CheckDnsAnswer(ByteSpan query, ByteSpan response);
