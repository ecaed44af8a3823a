#pragma once

#include <type_traits>

#include "platform/uefi/types.h"

// Fills the function slots of UEFI tables with C++ methods.

namespace binding {

template <typename Class, typename Result, typename... Arguments>
Class* OwnerOf(Result (Class::*)(Arguments...));

template <auto kMethod>
using Owner = std::remove_pointer_t<decltype(OwnerOf(kMethod))>;

template <typename Class>
inline Class* gInstance;

template <auto kMethod, typename Result, typename... Arguments>
Result EFIAPI CallInstance(Arguments... arguments) {
    return (gInstance<Owner<kMethod>>->*kMethod)(arguments...);
}

template <auto kMethod, typename Result, typename Self, typename... Arguments>
Result EFIAPI CallSelf(Self* self, Arguments... arguments) {
    return (static_cast<Owner<kMethod>*>(const_cast<std::remove_const_t<Self>*>(self))->*kMethod)(arguments...);
}

}  // namespace binding

// For service tables, whose functions have no `This`: calls go to the instance that was bound last.
template <auto kMethod, typename Result, typename... Arguments>
void BindService(Result(EFIAPI*& slot)(Arguments...), binding::Owner<kMethod>* instance) {
    binding::gInstance<binding::Owner<kMethod>> = instance;
    slot = binding::CallInstance<kMethod, Result, Arguments...>;
}

// For protocols: the method's class derives from the protocol, and the method does not take `This`.
template <auto kMethod, typename Result, typename Self, typename... Arguments>
void BindMethod(Result(EFIAPI*& slot)(Self*, Arguments...)) {
    slot = binding::CallSelf<kMethod, Result, Self, Arguments...>;
}

// Binds the table's slot `name` to this class's method of the same name.
#define BIND_SERVICE(table, name) BindService<&std::remove_pointer_t<decltype(this)>::name>((table).name, this)
#define BIND_METHOD(Protocol, name) BindMethod<&std::remove_pointer_t<decltype(this)>::name>(Protocol::name)

// The "EFI_BUFFER_TOO_SMALL and the size needed" way of answering.
inline EFI_STATUS CopyOut(const void* data, size_t data_size, UINTN* size, void* buffer) {
    if (!size) {
        return EFI_INVALID_PARAMETER;
    }
    const bool fits = *size >= data_size;
    *size = data_size;
    if (!fits) {
        return EFI_BUFFER_TOO_SMALL;
    }
    if (data_size != 0) {
        __builtin_memcpy(buffer, data, data_size);
    }
    return EFI_SUCCESS;
}

// Ends the test run: the code under test broke a rule of UEFI that a real firmware would not survive.
[[noreturn]] void Violation(const char* what);
