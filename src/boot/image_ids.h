#pragma once

#include "platform/uefi/types.h"

// The POST pictures, each the raw section of a firmware file.
namespace image {

inline constexpr EFI_GUID kPostLogo = Guid("7BB28B99-61BB-11D5-9A5D-0090273FC14D");
inline constexpr EFI_GUID kPostLargeScreenHint = Guid("88EAB212-C64F-4DE0-B83C-0DBE614EEACC");
inline constexpr EFI_GUID kPostTextBackground = Guid("63819805-67BB-46EF-AA8D-1524A19A01E4");

inline constexpr EFI_GUID kOcBadge = Guid("214CF916-E34D-4A0A-A67D-982509783C14");
inline constexpr EFI_GUID kOcPercentSign = Guid("64319970-9EDB-49BC-A7D0-F08C6056A3B2");
inline constexpr EFI_GUID kOcDigit0 = Guid("5B201283-4CD5-4DD6-B300-8F39EE82B66D");
inline constexpr EFI_GUID kOcDigit1 = Guid("C515A6B9-69D3-4019-BC1B-1E3946BFADDA");
inline constexpr EFI_GUID kOcDigit2 = Guid("86ED18E3-AFBE-4AA8-9B48-22B513E39B31");
inline constexpr EFI_GUID kOcDigit3 = Guid("73984CDE-E166-AAA3-4139-025659B480D5");
inline constexpr EFI_GUID kOcDigit4 = Guid("2729DA2E-6D75-42C0-B1B3-974BC070C3C8");
inline constexpr EFI_GUID kOcDigit5 = Guid("74D09D73-EA28-4C3B-98F7-7D6387F03AD5");
inline constexpr EFI_GUID kOcDigit6 = Guid("E137C6D3-4F2B-B718-A67D-62DCBD60E041");
inline constexpr EFI_GUID kOcDigit7 = Guid("8ED397B7-4555-4E5D-A3F6-5E2EF7E707EC");
inline constexpr EFI_GUID kOcDigit8 = Guid("F86BDB9F-9701-419B-95F4-2CDFBEEB8E08");
inline constexpr EFI_GUID kOcDigit9 = Guid("7D18864E-A967-4647-966F-3CF2077C6677");

}  // namespace image
