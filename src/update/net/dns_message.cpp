#include "update/net/dns_message.h"

#include "platform/status_code.h"
#include "platform/text.h"

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kMaxLabelLength = 31;
constexpr size_t kMaxQuerySize = 128;

// The two bytes of the flags.
constexpr UINT8 kIsResponse = 0x80;
constexpr UINT8 kRecursionDesired = 0x01;
constexpr UINT8 kRecursionAvailable = 0x80;
constexpr UINT16 kOneQuestion = 1;
constexpr UINT16 kTypeA = 1;
constexpr UINT16 kClassInternet = 1;
// The type and class that close the question.
constexpr size_t kQuestionTail = 4;

constexpr UINT8 LowByte(UINT16 value) {
    return static_cast<UINT8>(value);
}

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
    Trace(reason);
    return std::nullopt;
}

}  // namespace

std::optional<Bytes> BuildDnsQuery(UINT16 transaction_id, std::string_view host) {
    ByteWriter query;
    query.U16BigEndian(transaction_id)
        .U8(kRecursionDesired)
        .U8(0)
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

// Servers differ in the upper bytes of the flags, the class and the counts (a multicast-style class, a recursion bit
// left out of a response), so only what says "an answer to our question" is looked at. A record's owner may be a full
// name rather than a pointer, and an address record must hold four bytes: both are read as the message says.
std::optional<EFI_IPv4_ADDRESS> CheckDnsAnswer(ByteSpan query, ByteSpan response) {
    ByteReader reader(response);
    if (reader.U8() != query[0] || reader.U8() != query[1]) {
        return Refuse("Transaction ID wrong!\n");
    }
    const UINT8 flags = reader.U8();
    const UINT8 more_flags = reader.U8();
    if ((flags & (kIsResponse | kRecursionDesired)) == 0 || (more_flags & kRecursionAvailable) == 0) {
        return Refuse("Query error: not standard query!\n");
    }
    if (reader.U16() != Load<UINT16>(query.subspan(4)).value_or(0)) {
        return Refuse("question count wrong!\n");
    }
    reader.Skip(1);
    const UINT8 answers = reader.U8();
    reader.Seek(kHeaderSize);
    const ByteSpan name = query.subspan(kHeaderSize, query.size() - kHeaderSize - kQuestionTail);
    if (!Equal(reader.Take(name.size()), name)) {
        return Refuse("question query wrong!\n");
    }
    const UINT16 question_type = reader.U16BigEndian();
    const UINT16 question_class = reader.U16BigEndian();
    if (!reader.ok() || (LowByte(question_type) != kTypeA && LowByte(question_class) != kClassInternet)) {
        return Refuse("Not Type A,Class IN!\n");
    }
    for (UINT8 i = 0; i < answers && reader.ok(); ++i) {
        SkipName(reader);
        const UINT16 type = reader.U16BigEndian();
        const UINT16 record_class = reader.U16BigEndian();
        reader.Skip(sizeof(UINT32));  // The time to live.
        const UINT16 length = reader.U16BigEndian();
        const ByteSpan data = reader.Take(length);
        if (!reader.ok()) {
            break;
        }
        Trace("AnswerLen = %d\n", length);
        if (LowByte(type) == kTypeA && LowByte(record_class) == kClassInternet && data.size() == 4) {
            const EFI_IPv4_ADDRESS address = *Load<EFI_IPv4_ADDRESS>(data);
            Trace("RemoteIP = %d.%d.%d.%d\n", address.Addr[0], address.Addr[1], address.Addr[2], address.Addr[3]);
            return address;
        }
    }
    return Refuse("no IP answer!\n");
}
