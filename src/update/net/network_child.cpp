#include "update/net/network_child.h"

#include <utility>

EFI_STATUS TraceFailure(const char* step, EFI_STATUS status) {
    if (EFI_ERROR(status)) {
        Trace("%a failed: %r", step, status);
    }
    return status;
}

EFI_STATUS NetworkInstance::Open(EFI_HANDLE controller, const EFI_GUID& service_binding, const EFI_GUID& protocol) {
    Close();
    binding_ = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(controller, service_binding);
    protocol_ = protocol;
    EFI_STATUS status = binding_ ? binding_->CreateChild(binding_, &child_) : EFI_UNSUPPORTED;
    if (!EFI_ERROR(status) && child_) {
        status = gBS->OpenProtocol(child_, &protocol_, &interface_, gImageHandle, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
    }
    if (EFI_ERROR(status) || !interface_) {
        interface_ = nullptr;
        Close();
        Trace("Opening %g failed: %r", protocol, status);
        return EFI_ERROR(status) ? status : EFI_LOAD_ERROR;
    }
    return EFI_SUCCESS;
}

EFI_STATUS NetworkInstance::Close() {
    if (std::exchange(interface_, nullptr)) {
        gBS->CloseProtocol(child_, &protocol_, gImageHandle, child_);
    }
    return child_ ? binding_->DestroyChild(binding_, std::exchange(child_, nullptr)) : EFI_SUCCESS;
}
