#include "platform/windows/process_start_trace.h"

#include <windows.h>
#include <wbemidl.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/process_event_queue.h"
#include "platform/windows/process_error.h"

namespace qr::platform::windows_impl {
namespace {

// The longest single wait for the next notification (ms): the reader looks
// at its stop flag this often, so closing the subscription takes no longer.
constexpr LONG kNextLimit = 200;
// The first look for a notification (ms): a refusal that the subscription
// call itself did not report comes with it.
constexpr LONG kFirstLookLimit = 250;
// Notifications taken at once when several are waiting.
constexpr ULONG kBatch = 64;
// The longest wait for the subscription to be made or refused. WMI bounds
// its own connection (WBEM_FLAG_CONNECT_USE_MAX_WAIT) to about two minutes,
// far longer than a scan start may take.
constexpr std::chrono::seconds kOpenLimit{15};

template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// What the thread that holds the subscription shares with the object that
// hands its notifications out; shared, so that a thread left behind after a
// subscription that took too long still has it.
struct TraceState {
    ProcessEventQueue queue;
    std::atomic<bool> stopping{false};
    std::promise<HRESULT> subscribed;  // S_OK, or why not
};

// The pieces of one subscription, released in reverse order.
struct Subscription {
    IWbemLocator* locator = nullptr;
    IWbemServices* services = nullptr;
    IEnumWbemClassObject* notifications = nullptr;
    ~Subscription() {
        release(notifications);
        release(services);
        release(locator);
    }
};

// Calls on a proxy as the calling user, so that WMI checks the user's rights.
HRESULT SetCallSecurity(IUnknown* proxy) {
    return CoSetProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, RPC_C_AUTHN_LEVEL_CALL,
                             RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
}

HRESULT Subscribe(Subscription& s) {
    HRESULT hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                  reinterpret_cast<void**>(&s.locator));
    if (FAILED(hr)) return hr;
    BSTR space = SysAllocString(L"ROOT\\CIMV2");
    hr = s.locator->ConnectServer(space, nullptr, nullptr, nullptr, WBEM_FLAG_CONNECT_USE_MAX_WAIT, nullptr, nullptr,
                                  &s.services);
    SysFreeString(space);
    if (FAILED(hr)) return hr;
    if (FAILED(hr = SetCallSecurity(s.services))) return hr;
    // Semi-synchronous: the notifications are fetched by this thread, so
    // nothing calls back into the process and no process-wide COM security
    // is needed.
    BSTR language = SysAllocString(L"WQL");
    BSTR query = SysAllocString(L"SELECT * FROM Win32_ProcessStartTrace");
    hr = s.services->ExecNotificationQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                           nullptr, &s.notifications);
    SysFreeString(query);
    SysFreeString(language);
    if (FAILED(hr)) return hr;
    // Where the enumerator is no proxy (WMI in this process) there is no
    // security to set, and nothing is lost.
    static_cast<void>(SetCallSecurity(s.notifications));
    return S_OK;
}

void Hand(IWbemClassObject*& notification, ProcessEventQueue& queue) {
    VARIANT id;
    VariantInit(&id);
    if (SUCCEEDED(notification->Get(L"ProcessID", 0, &id, nullptr, nullptr))) {
        // CIM's uint32 comes as VT_I4.
        if (id.vt == VT_I4 || id.vt == VT_UI4)
            queue.Push({ProcessEvent::Kind::Exec, static_cast<std::uint32_t>(id.ulVal)});
    }
    VariantClear(&id);
    release(notification);
}

// Takes up to count notifications, waiting at most limit ms for the first;
// fails when the subscription has ended (for the reason WMI gives).
HRESULT Take(IEnumWbemClassObject* notifications, LONG limit, ULONG count, ProcessEventQueue& queue, ULONG& taken) {
    IWbemClassObject* objects[kBatch] = {};
    taken = 0;
    const HRESULT hr = notifications->Next(limit, count, objects, &taken);
    for (ULONG i = 0; i < taken && i < kBatch; ++i) Hand(objects[i], queue);
    if (FAILED(hr)) return hr;
    // The end of the sequence: an event query has none while it lasts.
    if (hr == WBEM_S_FALSE && taken == 0) return HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS);
    return S_OK;
}

void Read(IEnumWbemClassObject* notifications, TraceState& state) {
    while (!state.stopping) {
        ULONG taken = 0;
        HRESULT hr = Take(notifications, kNextLimit, 1, state.queue, taken);
        // Whatever else is waiting, without waiting for more.
        if (SUCCEEDED(hr) && taken == 1) hr = Take(notifications, WBEM_NO_WAIT, kBatch, state.queue, taken);
        if (FAILED(hr)) return state.queue.Fail(processError(static_cast<ErrorCode>(hr)));
    }
}

// The subscription's whole life, on a thread of its own: COM's
// multithreaded apartment is this thread's, whatever apartment the thread
// that opened the notifications has (a window's thread has another).
void HoldSubscription(TraceState& state) {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(com)) return state.subscribed.set_value(com);
    {
        Subscription subscription;
        HRESULT hr = Subscribe(subscription);
        ULONG taken = 0;
        if (SUCCEEDED(hr)) hr = Take(subscription.notifications, kFirstLookLimit, 1, state.queue, taken);
        state.subscribed.set_value(hr);
        if (SUCCEEDED(hr)) Read(subscription.notifications, state);
    }
    CoUninitialize();
}

class ProcessStartTrace final : public ProcessEvents {
public:
    ProcessStartTrace(std::shared_ptr<TraceState> state, std::thread reader)
        : state_(std::move(state)), reader_(std::move(reader)) {}
    // Ends the subscription; the reader sees the flag within one wait.
    ~ProcessStartTrace() override {
        state_->stopping = true;
        if (reader_.joinable()) reader_.join();
    }

    ProcessResult<std::vector<ProcessEvent>> Wait(std::chrono::milliseconds limit) override {
        return state_->queue.Wait(limit);
    }
    void Interrupt() override { state_->queue.Interrupt(); }

private:
    std::shared_ptr<TraceState> state_;
    std::thread reader_;
};

}  // namespace

Result<std::unique_ptr<ProcessEvents>> openProcessStartTrace() {
    using R = Result<std::unique_ptr<ProcessEvents>>;
    auto state = std::make_shared<TraceState>();
    std::future<HRESULT> subscribed = state->subscribed.get_future();
    std::thread reader([state] { HoldSubscription(*state); });
    if (subscribed.wait_for(kOpenLimit) != std::future_status::ready) {
        // Left to finish on its own: it ends as soon as WMI answers.
        state->stopping = true;
        reader.detach();
        return R::Failure(static_cast<ErrorCode>(HRESULT_FROM_WIN32(ERROR_TIMEOUT)));
    }
    const HRESULT hr = subscribed.get();
    if (FAILED(hr)) {
        reader.join();
        return R::Failure(static_cast<ErrorCode>(hr));
    }
    return R(std::make_unique<ProcessStartTrace>(std::move(state), std::move(reader)));
}

}  // namespace qr::platform::windows_impl
