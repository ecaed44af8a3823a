// What the clients share in their use of the platform's network drivers.
#pragma once

#include "platform/services.h"
#include "platform/status_code.h"
#include "platform/uefi/network.h"
#include "update/net/addresses.h"

// Traces a failed step and passes its status on: `text` holds one %r for the status, or none.
EFI_STATUS TraceFailure(const char* text, EFI_STATUS status);

// What each client says when a step of starting its instance fails. Null says nothing.
struct InstanceTraces {
    const char* Binding = nullptr;
    const char* Child = nullptr;
    const char* Protocol = nullptr;
    const char* Configure = nullptr;
    const char* Route = nullptr;
};

// What a client says about one token. Each holds one %r for the status, or none; null says nothing.
struct CompletionTraces {
    const char* Timer = nullptr;     // the wait's time limit could not be set
    const char* Refused = nullptr;   // the instance did not take the token
    const char* Accepted = nullptr;  // it did, and the client now waits
    const char* Failed = nullptr;    // the token came back with an error
};

// Owns one instance of a network protocol. Destroying it cancels its tokens, so declare it after them and their data.
class NetworkInstance {
public:
    NetworkInstance() = default;
    NetworkInstance(const NetworkInstance&) = delete;
    NetworkInstance& operator=(const NetworkInstance&) = delete;
    ~NetworkInstance() { Close(); }

    EFI_STATUS Close();
    explicit operator bool() const { return interface_ != nullptr; }

protected:
    EFI_STATUS Open(EFI_HANDLE controller, const EFI_GUID& service_binding, const EFI_GUID& protocol,
                    const InstanceTraces& traces);

    void* interface_ = nullptr;

private:
    EFI_SERVICE_BINDING_PROTOCOL* binding_ = nullptr;
    EFI_HANDLE child_ = nullptr;
    EFI_GUID protocol_{};
};

template <typename Protocol>
class NetworkChild : public NetworkInstance {
public:
    EFI_STATUS Open(EFI_HANDLE controller, const InstanceTraces& traces = {}) {
        return NetworkInstance::Open(controller, Protocol::kServiceBindingGuid, Protocol::kGuid, traces);
    }

    // Opens an instance on `controller`, then has `ready` make what the client keeps beside it; an instance that cannot
    // be made ready is said so with `unready` and closed again.
    template <typename Ready>
    EFI_STATUS OpenReady(EFI_HANDLE controller, const InstanceTraces& traces, Ready ready, const char* unready) {
        EFI_STATUS status = Open(controller, traces);
        if (!EFI_ERROR(status) && EFI_ERROR(status = ready())) {
            Trace(unready);
            Close();
        }
        return status;
    }

    Protocol* get() const { return static_cast<Protocol*>(interface_); }
    Protocol* operator->() const { return get(); }

    // Opens an instance on `controller`, configures it, and adds the routes that `routes` has (it may be null).
    template <typename Config>
    EFI_STATUS Start(EFI_HANDLE controller, const Config& config, const EFI_IP4_IPCONFIG_DATA* routes,
                     const InstanceTraces& traces = {}) {
        const EFI_STATUS status = Open(controller, traces);
        return EFI_ERROR(status) ? status : Configure(config, routes, traces);
    }

    // Configures the open instance and adds the routes that `routes` has (it may be null).
    template <typename Config>
    EFI_STATUS Configure(const Config& config, const EFI_IP4_IPCONFIG_DATA* routes, const InstanceTraces& traces = {}) {
        const EFI_STATUS status = get()->Configure(get(), &config);
        if (EFI_ERROR(status)) {
            if (traces.Configure) {
                Trace(traces.Configure, status);
            }
            return status;
        }
        return AddRoutes(routes, traces.Route);
    }

    // Adds each route that has a gateway; `config` may be null.
    EFI_STATUS AddRoutes(const EFI_IP4_IPCONFIG_DATA* config, const char* failure_trace = nullptr) const {
        for (UINT32 i = 0; config && i < config->RouteTableSize; ++i) {
            const EFI_IP4_ROUTE_TABLE& route = config->RouteTable[i];
            if (route.GatewayAddress == kNoAddress) {
                continue;
            }
            const EFI_STATUS status =
                get()->Routes(get(), false, &route.SubnetAddress, &route.SubnetMask, &route.GatewayAddress);
            if (EFI_ERROR(status)) {
                return failure_trace ? TraceFailure(failure_trace, status) : status;
            }
        }
        return EFI_SUCCESS;
    }

    // Hands `token` to `operation` and polls until `completion` (the token's event) is signalled. After EFI_TIMEOUT
    // the instance is of no further use: a token that is still out is taken back by resetting it.
    template <typename Token>
    EFI_STATUS Complete(EFI_STATUS (EFIAPI* Protocol::*operation)(Protocol*, Token*), Token& token, Event& completion,
                        Event& deadline, const CompletionTraces& traces = {}) const {
        if (!deadline) {
            return Say(traces.Timer, EFI_OUT_OF_RESOURCES);
        }
        if (!completion) {
            return EFI_OUT_OF_RESOURCES;
        }
        // A token taken back by a reset may have signalled it since.
        completion.Check();
        // Tested here too, for a peer whose next few bytes are always just there.
        if (deadline.Check()) {
            return EFI_TIMEOUT;
        }
        token.Event = completion.get();
        token.Status = EFI_NOT_READY;
        if (const EFI_STATUS status = (get()->*operation)(get(), &token); EFI_ERROR(status)) {
            return Say(traces.Refused, status);
        }
        Say(traces.Accepted, EFI_SUCCESS);
        while (!completion.Check()) {
            if (deadline.Check()) {
                get()->Configure(get(), nullptr);
                return EFI_TIMEOUT;
            }
            get()->Poll(get());
        }
        return EFI_ERROR(token.Status) ? Say(traces.Failed, token.Status) : token.Status;
    }

    template <typename Token>
    EFI_STATUS Complete(EFI_STATUS (EFIAPI* Protocol::*operation)(Protocol*, Token*), Token& token,
                        Event& deadline) const {
        Event completion = Event::Waitable();
        return Complete(operation, token, completion, deadline);
    }

    template <typename Operation, typename Token>
    EFI_STATUS Complete(Operation operation, Token& token, std::chrono::seconds limit) const {
        Event deadline = Event::Timeout(limit);
        return Complete(operation, token, deadline);
    }

    template <typename Operation, typename Token>
    EFI_STATUS Complete(Operation operation, Token& token, Event& completion, std::chrono::seconds limit,
                        const CompletionTraces& traces = {}) const {
        Event deadline = Event::Timeout(limit);
        return Complete(operation, token, completion, deadline, traces);
    }

private:
    static EFI_STATUS Say(const char* text, EFI_STATUS status) {
        if (text) {
            Trace(text, status);
        }
        return status;
    }
};
