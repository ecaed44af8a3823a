#include "update/net/pppoe/ppp_login.h"

#include <md5.h>

#include <algorithm>

#include "platform/status_code.h"

namespace {

enum PapCode : UINT8 { kAuthenticateRequest = 1, kAuthenticateAck, kAuthenticateNak };
enum ChapCode : UINT8 { kChallenge = 1, kResponse, kSuccess, kFailure };

using Md5 = std::array<UINT8, MD5_DIGEST_LENGTH>;

Md5 Md5Digest(std::initializer_list<ByteSpan> parts) {
    MD5_CTX context;
    MD5Init(&context);
    for (ByteSpan part : parts) {
        if (!part.empty()) {
            MD5Update(&context, part.data(), part.size());
        }
    }
    Md5 digest;
    MD5Final(digest.data(), &context);
    return digest;
}

ByteSpan TextOf(const CHAR8 (&field)[ConfigData::kMaxLoginLength + 1]) {
    return BytesOf(field).first(std::find(field, field + ConfigData::kMaxLoginLength, 0) - field);
}

}  // namespace

PppLogin::PppLogin(PppSender& sender, const ConfigData& config)
    : sender_(sender),
      name_(LoadString8(TextOf(config.Login_Name))),
      password_(ToBytes(TextOf(config.Login_Password))) {}

void PppLogin::PapSendAuthenticate() {
    Trace("PAP Send Authentication\n");
    ByteWriter request;
    request.U8(static_cast<UINT8>(name_.size())).Append(ContentBytes(name_));
    request.U8(static_cast<UINT8>(password_.size())).Append(password_);
    sender_.Request(PPP_PAP_PROTOCOL, kAuthenticateRequest, request.bytes());
    Wipe(request.bytes());
}

// A refusal is final: a success that follows it does not let the account in.
bool PppLogin::ReceivePap(const LCP_PACKET& packet) {
    Trace("PPP_PAP_Interpret\n");
    return Decide(packet.Code == kAuthenticateAck, packet.Code == kAuthenticateNak);
}

bool PppLogin::ReceiveChap(const LCP_PACKET& packet) {
    Trace("PPP_CHAP_Interpret\n");
    if (packet.Code == kChallenge) {
        ChapSendResponse(packet);
    }
    return Decide(packet.Code == kSuccess, packet.Code == kFailure);
}

bool PppLogin::Decide(bool accepted, bool refused) {
    if (verdict_ == Verdict::kRefused) {
        return false;
    }
    if (refused) {
        verdict_ = Verdict::kRefused;
    } else if (accepted) {
        verdict_ = Verdict::kAccepted;
    }
    return accepted;
}

void PppLogin::ChapSendResponse(const LCP_PACKET& challenge) {
    ByteReader reader(challenge.Data);
    const ByteSpan value = reader.Take(reader.U8());
    if (reader.ok()) {
        const Md5 digest = Md5Digest({BytesOf(challenge.Identifier), password_, value});
        sender_.Reply(PPP_CHAP_PROTOCOL, kResponse, challenge.Identifier,
                      ByteWriter().U8(digest.size()).Write(digest).Append(ContentBytes(name_)).bytes());
    }
}
