#pragma once

#include "platform/bytes.h"

// PBKDF2 (RFC 8018) with HMAC-SHA-256. Fills all of `key`.
void Pbkdf2Sha256(ByteSpan password, ByteSpan salt, UINT32 rounds, MutableByteSpan key);
