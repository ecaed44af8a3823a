#include "board/modules/digest_service.h"

#include <sha2.h>

#include "platform/modules/digest_service.h"
#include "platform/services.h"

namespace {

EFI_STATUS EFIAPI Hash(DIGEST_SERVICE_PROTOCOL*, const EFI_GUID* algorithm, UINTN count, const UINT8* const* elements,
                       const UINTN* sizes, UINT8* digest) {
    if (*algorithm != kSha256AlgorithmGuid) {
        return EFI_UNSUPPORTED;
    }
    SHA2_CTX context;
    SHA256Init(&context);
    for (UINTN i = 0; i < count; ++i) {
        SHA256Update(&context, elements[i], sizes[i]);
    }
    SHA256Final(digest, &context);
    return EFI_SUCCESS;
}

DIGEST_SERVICE_PROTOCOL gDigestService{Hash};

}  // namespace

void InstallDigestService() {
    InstallProtocol(&gDigestService);
}
