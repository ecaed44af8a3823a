#include "update/net/dns_message.h"

#include "platform/status_code.h"
#include "platform/text.h"

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxLabelLength = 31;
constexpr size_t kMaxQuerySize = 128;

constexpr UINT16 kIsResponse = 0x8000;
constexpr UINT16 kRecursionDesired = 0x0100;
constexpr UINT16 kRecursionAvailable = 0x0080;
constexpr UINT16 kOneQuestion = 1;
constexpr UINT16 kTypeA = 1;
constexpr UINT16 kClassInternet = 1;

void SkipName(ByteReader& reader) {
    constexpr UINT8 kPointer = 0xC0;
    while (const UINT8 length = reader.U8()) {
        if ((length & kPointer) == kPointer) {
            reader.Skip(1);
            return;
        }
        reader.Skip(length);
    }
}

std::nullopt_t Refuse(const char* reason) {
    Trace("DNS: %a", reason);
    return std::nullopt;
}

}  // namespace

std::optional<Bytes> BuildDnsQuery(UINT16 transaction_id, std::string_view host) {
    ByteWriter query;
    query.U16BigEndian(transaction_id)
        .U16BigEndian(kRecursionDesired)
        .U16BigEndian(kOneQuestion)
        .Fill(kHeaderSize - query.size());
    for (std::string_view label : Split(host, '.')) {
        if (label.empty() || label.size() > kMaxLabelLength) {
            return std::nullopt;
        }
        query.U8(static_cast<UINT8>(label.size())).Append(ContentBytes(label));
    }
    query.U8(0).U16BigEndian(kTypeA).U16BigEndian(kClassInternet);
    return query.size() <= kMaxQuerySize ? std::optional(query.Take()) : std::nullopt;
}

std::optional<EFI_IPv4_ADDRESS> CheckDnsAnswer(ByteSpan query, ByteSpan response) {
    ByteReader reader(response);
    if (reader.U16() != Load<UINT16>(query)) {
        return Refuse("the transaction id is wrong");
    }
    const UINT16 flags = reader.U16BigEndian();
    if (!(flags & kIsResponse) || !(flags & kRecursionAvailable)) {
        return Refuse("not a recursive server's response");
    }
    const UINT16 questions = reader.U16BigEndian();
    const UINT16 answers = reader.U16BigEndian();
    const ByteSpan question = Tail(query, kHeaderSize);
    reader.Seek(kHeaderSize);
    if (questions != kOneQuestion || !Equal(reader.Take(question.size()), question)) {
        return Refuse("the question is not ours");
    }
    for (UINT16 i = 0; i < answers && reader.ok(); ++i) {
        SkipName(reader);
        const UINT16 type = reader.U16BigEndian();
        const UINT16 record_class = reader.U16BigEndian();
        reader.Skip(sizeof(UINT32));  // The time to live.
        const ByteSpan data = reader.Take(reader.U16BigEndian());
        if (type == kTypeA && record_class == kClassInternet && data.size() == sizeof(EFI_IPv4_ADDRESS)) {
            return Load<EFI_IPv4_ADDRESS>(data);
        }
    }
    return Refuse("no address in the answer");
}
