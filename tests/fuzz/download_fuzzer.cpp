// What a name server and a web server can send: DNS answers, HTTP responses, the index file and ZIP archives.

#include <cstdlib>

#include "tests/support/machine.h"
#include "update/net/dns_message.h"
#include "update/net/http_message.h"
#include "update/net/index_file.h"
#include "update/net/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const UINT8* data, size_t size) {
    constexpr size_t kLargestBuffer = 1 << 20;
    static Machine machine;
    machine.memory.refuse = [](size_t bytes) { return bytes > kLargestBuffer; };
    machine.status_codes.trace.clear();
    const ByteSpan input(data, size);

    CheckDnsAnswer(*BuildDnsQuery(0x1234, "a.example"), input);

    HttpResponse response;
    if (response.Feed(input.first(size / 2)) == EFI_NOT_READY) {
        response.Feed(input.subspan(size / 2));
    }

    for (const IDEX_DATA& entry : AnalyzeIdx({reinterpret_cast<const char*>(data), size}).Entries) {
        if (!BuildHttpRequest("a.example", entry.ROMPath + '/' + entry.Name)) {
            std::abort();
        }
    }

    if (ZipMember member;
        !EFI_ERROR(UnzipRom(input, member)) && member.Name.find_first_of(u"\\/:") != std::u16string::npos) {
        std::abort();
    }
    return 0;
}
