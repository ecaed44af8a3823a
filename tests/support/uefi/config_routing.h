#pragma once

#include <string>
#include <vector>

#include "platform/uefi/hii.h"

// HII Config Routing: hands each string to the Config Access protocol on the handle that its PATH names.
class FakeConfigRouting : public EFI_HII_CONFIG_ROUTING_PROTOCOL {
public:
    FakeConfigRouting();

    // Every string given to ExtractConfig and to RouteConfig so far.
    std::vector<std::u16string> requests;
    std::vector<std::u16string> routed;

private:
    EFI_STATUS ExtractConfig(const CHAR16* request, const CHAR16** progress, CHAR16** results);
    EFI_STATUS RouteConfig(const CHAR16* configuration, const CHAR16** progress);
    EFI_STATUS BlockToConfig(const CHAR16* request, const UINT8* block, UINTN size, CHAR16** config,
                             const CHAR16** progress);
    EFI_STATUS ConfigToBlock(const CHAR16* response, UINT8* block, UINTN* size, const CHAR16** progress);
};
