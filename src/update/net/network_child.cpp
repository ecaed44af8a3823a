#include "update/net/network_child.h"

#include <utility>

EFI_STATUS TraceFailure(const char* text, EFI_STATUS status) {
    if (EFI_ERROR(status)) {
        Trace(text, status);
    }
    return status;
}

EFI_STATUS NetworkInstance::Open(EFI_HANDLE controller, const EFI_GUID& service_binding, const EFI_GUID& protocol,
                                 const InstanceTraces& traces) {
    Close();
    binding_ = HandleProtocol<EFI_SERVICE_BINDING_PROTOCOL>(controller, service_binding);
    protocol_ = protocol;
    const auto fail = [this](const char* text, EFI_STATUS status) {
        interface_ = nullptr;
        Close();
        if (text) {
            Trace(text, status);
        }
        return status;
    };
    if (!binding_) {
        return fail(traces.Binding, EFI_UNSUPPORTED);
    }
    EFI_STATUS status = binding_->CreateChild(binding_, &child_);
    if (EFI_ERROR(status) || !child_) {
        return fail(traces.Child, EFI_ERROR(status) ? status : EFI_LOAD_ERROR);
    }
    status = gBS->OpenProtocol(child_, &protocol_, &interface_, gImageHandle, child_, EFI_OPEN_PROTOCOL_BY_DRIVER);
    if (EFI_ERROR(status) || !interface_) {
        return fail(traces.Protocol, EFI_ERROR(status) ? status : EFI_LOAD_ERROR);
    }
    return EFI_SUCCESS;
}

EFI_STATUS NetworkInstance::Close() {
    if (std::exchange(interface_, nullptr)) {
        gBS->CloseProtocol(child_, &protocol_, gImageHandle, child_);
    }
    return child_ ? binding_->DestroyChild(binding_, std::exchange(child_, nullptr)) : EFI_SUCCESS;
}
