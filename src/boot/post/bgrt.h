// The ACPI boot graphics resource table, which tells the operating system where the boot logo is on the screen.
#pragma once

#include <cstddef>

#include "platform/pages.h"

struct PACKED BGRT_TABLE {
    char Signature[4];
    UINT32 Length;
    UINT8 Revision;
    UINT8 Checksum;
    char OemId[6];
    char OemTableId[8];
    UINT32 OemRevision;
    char CreatorId[4];
    UINT32 CreatorRevision;
    UINT16 Version;
    UINT8 Status;
    UINT8 ImageType;
    UINT64 ImageAddress;
    UINT32 ImageOffsetX;
    UINT32 ImageOffsetY;
};
static_assert(sizeof(BGRT_TABLE) == 56 && offsetof(BGRT_TABLE, Status) == 38);

// The table that is published, or null, and the ACPI table protocol's key for it.
extern BGRT_TABLE* gBgrtTable;
extern UINTN gBgrtTableKey;

// Publishes `bmp_image` as the logo whose top left corner is at (x, y). A failure leaves things as they were.
void InstallBgrtTable(PageBuffer bmp_image, UINT32 x, UINT32 y);

// Marks the logo as no longer displayed.
void InvalidateBgrt();

// Withdraws the table, for a legacy boot.
void RemoveBgrt();
