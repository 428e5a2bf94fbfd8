#pragma once

#include "platform/uefi/types.h"

// The outcome of a series of writes that goes on after one has failed.
class FirstFailure {
public:
    void Note(EFI_STATUS status) {
        if (EFI_ERROR(status) && !EFI_ERROR(m_status)) {
            m_status = status;
        }
    }
    EFI_STATUS Status() const { return m_status; }

private:
    EFI_STATUS m_status = EFI_SUCCESS;
};
