// Variables that a driver keeps in storage of its own are reached through HII configuration strings.
#pragma once

#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/pool.h"

struct VARIABLE_INFO;

// True when the variable is read and written with GetVariable and SetVariable.
bool IsNvramVariable(UINT32 index, const VARIABLE_INFO& variable);

// `value` receives the `width` bytes at `offset`; of name/value storage, the whole value.
EFI_STATUS ReadVariableThroughHiiConfig(const VARIABLE_INFO& variable, PoolBuffer& value, size_t offset, size_t width);
EFI_STATUS WriteVariableThroughHiiConfig(const VARIABLE_INFO& variable, ByteSpan value);

// Writes to NVRAM or through the variable's driver, as IsNvramVariable decides.
EFI_STATUS WriteVariableToStorage(UINT32 index, const VARIABLE_INFO& variable, ByteSpan value);

// "GUID=...&NAME=...&PATH=..."
EFI_STATUS BuildConfigHeader(const VARIABLE_INFO& variable, std::u16string& header);

// "OFFSET=...&WIDTH=..."
std::u16string FormatConfigRange(size_t offset, size_t width);

// Applies every OFFSET/WIDTH/VALUE element of `config`, with or without a header, to the variable's bytes.
// EFI_INVALID_PARAMETER, and nothing is changed, when an element is malformed or does not fit.
EFI_STATUS ApplyConfigElements(std::u16string_view config, std::span<UINT8> block);
