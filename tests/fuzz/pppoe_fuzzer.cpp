// A hostile access concentrator. The input is a series of payloads, each behind a PPPoE code and a length byte.

#include <cstdlib>

#include "tests/support/machine.h"
#include "update/net/pppoe/pppoe_link.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    constexpr MacAddress kClient{2, 0, 0, 0, 0, 1};
    constexpr MacAddress kServer{2, 0, 0, 0, 0, 2};
    constexpr size_t kLargestEthernetFrame = 1514;
    static Machine machine;
    machine.status_codes.trace.clear();

    const auto check = [](Bytes frame) {
        if (frame.size() > kLargestEthernetFrame || !PppoeFrame::Parse(frame)) {
            std::abort();
        }
    };
    PppoeLink link(kClient, {.Login_Name = "me", .Login_Password = "secret"}, {check, [] {}});
    link.StartDiscovery();
    link.Receive({data, size});
    for (ByteReader input({data, size}); !input.AtEnd();) {
        const auto code = input.Read<PPPOE_CODE>();
        const UINT16 ether_type = code == PPPOE_SESSION_DATA ? kEtherTypeSession : kEtherTypeDiscovery;
        link.Receive(
            PppoeFrame{kClient, kServer, ether_type, code, code != PPPOE_PADO, input.Take(input.U8())}.Serialize());
        if (link.state() == PppoeLink::State::kSession) {
            link.ppp().Advance();
        }
    }
    link.Tick();
    link.Terminate();
    return 0;
}
