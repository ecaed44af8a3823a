#pragma once

#include "platform/uefi/types.h"

// The result of a series of operations that goes on after one has failed.
class FirstFailure {
public:
    void Note(EFI_STATUS status) {
        if (EFI_ERROR(status) && !EFI_ERROR(status_)) {
            status_ = status;
        }
    }
    EFI_STATUS Status() const { return status_; }

private:
    EFI_STATUS status_ = EFI_SUCCESS;
};
