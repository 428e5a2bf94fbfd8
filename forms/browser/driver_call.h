#pragma once

// What the engine is doing while another driver's code runs, for BrowserCallback to know whose data is meant.

#include "platform/uefi/types.h"

// Inside a driver's ExtractConfig, RouteConfig or Callback.
extern bool gInHiiCall;
// Inside a Callback, or in engine code that uses BrowserCallback itself.
extern bool gInCallback;

// Sets a flag for its lifetime and then puts the earlier value back.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag) : m_flag(flag), m_before(flag) { flag = true; }
    ~ScopedFlag() { m_flag = m_before; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& m_flag;
    bool m_before;
};

// Wraps one call into another driver's ExtractConfig, RouteConfig or Callback. The driver may use the text console
// meanwhile, which draws straight over the front end's screen, so that screen is composed anew once the call is over.
class ScopedDriverCall {
public:
    ScopedDriverCall() = default;
    ~ScopedDriverCall();
    ScopedDriverCall(const ScopedDriverCall&) = delete;
    ScopedDriverCall& operator=(const ScopedDriverCall&) = delete;

private:
    ScopedFlag m_inHiiCall{gInHiiCall};
};

struct CALLBACK_CONTEXT {
    EFI_HII_HANDLE HiiHandle = nullptr;
    uint32_t VariableIndex = 0;
};

// Names the formset and variable in progress for its lifetime. Contexts nest to any depth.
class ScopedCallbackContext {
public:
    ScopedCallbackContext(EFI_HII_HANDLE handle, uint32_t variableIndex);
    ~ScopedCallbackContext();
    ScopedCallbackContext(const ScopedCallbackContext&) = delete;
    ScopedCallbackContext& operator=(const ScopedCallbackContext&) = delete;

private:
    CALLBACK_CONTEXT m_outer;
};

// The innermost context; all zero outside any.
CALLBACK_CONTEXT CurrentCallbackContext();

// The handle on which the owner of a package list installed its protocols.
EFI_STATUS GetPackageListDriver(EFI_HII_HANDLE handle, EFI_HANDLE& driver);

struct EFI_HII_CONFIG_ACCESS_PROTOCOL;
EFI_STATUS GetConfigAccess(EFI_HII_HANDLE handle, EFI_HII_CONFIG_ACCESS_PROTOCOL*& access);
