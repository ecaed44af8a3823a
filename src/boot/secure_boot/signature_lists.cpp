#include "boot/secure_boot/signature_lists.h"

#include <algorithm>

namespace {

constexpr size_t kMaxDatabaseSize = 0x20000;

constexpr EFI_GUID kAcceptedTypes[] = {
    Guid("3BD2A492-96C0-4079-B420-FCF98EF103ED"),  // SHA-256 of an X.509 certificate
    Guid("7076876E-80C2-4EE6-AAD2-28B349A6865B"),  // SHA-384 of one
    Guid("446DBF63-2502-4CDA-BCFA-2465D2B0FE9D"),  // SHA-512 of one
    Guid("C1C41626-504C-4092-ACA9-41F936934328"),  // SHA-256
    kCertX509Guid,
    kCertRsa2048Guid,
    Guid("E2B36190-879B-4A3D-AD8D-F2E7BBA32784"),  // RSA-2048 signature of a SHA-256
    Guid("67F8444F-8743-48F1-A328-1EAAB8736080"),  // RSA-2048 signature of a SHA-1
    Guid("452E8CED-DFFF-4B8C-AE01-5118862E682C"),  // Managed externally
};

bool IsAcceptable(const EFI_SIGNATURE_LIST& list) {
    return std::ranges::count(kAcceptedTypes, list.SignatureType) != 0 && list.SignatureHeaderSize == 0 &&
           list.SignatureSize > sizeof(EFI_GUID) && Fits(list.SignatureListSize, sizeof(list), list.SignatureSize);
}

}  // namespace

std::optional<std::vector<SignatureList>> ValidateSignatureLists(ByteSpan database) {
    if (database.size() > kMaxDatabaseSize) {
        return std::nullopt;
    }
    std::vector<SignatureList> lists;
    for (size_t offset = 0; const auto list = Load<EFI_SIGNATURE_LIST>(database, offset);
         offset += list->SignatureListSize) {
        if (!Fits(database.size(), offset, list->SignatureListSize)) {
            break;
        }
        if (!IsAcceptable(*list)) {
            return std::nullopt;
        }
        const ByteSpan first_signature = database.subspan(offset + sizeof(*list), list->SignatureSize);
        lists.push_back(
            {list->SignatureType, offset, list->SignatureListSize, Tail(first_signature, sizeof(EFI_GUID))});
    }
    return lists.empty() ? std::nullopt : std::optional(std::move(lists));
}
