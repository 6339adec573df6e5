#include <windows.h>
#include <wbemidl.h>

#include <cstdio>

#include "platform/windows/details_readers.h"
#include "platform/windows/system_error_text.h"

namespace qr::platform::windows_impl {
namespace {

// The longest wait for the next service object (ms); WMI would otherwise
// wait as long as the provider takes.
constexpr LONG kNextObjectLimit = 5000;

// COM on the calling thread for the query's duration, where the thread has
// not chosen its own apartment already.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~ComApartment() {
        if (initialised_) CoUninitialize();
    }

private:
    bool initialised_;
};

template <typename T>
void release(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

ServiceQueryFailure failureOf(ServiceQueryStep step, HRESULT hr) {
    // The thread's last error is taken first, before any other call.
    DWORD lastError = GetLastError();
    ServiceQueryFailure failure{step, static_cast<std::int32_t>(hr), static_cast<ErrorCode>(lastError), {}};
    if (lastError != 0) failure.reason = systemErrorText(static_cast<ErrorCode>(lastError));
    return failure;
}

std::string narrow(BSTR text) {
    if (text == nullptr) return {};
    int length = static_cast<int>(SysStringLen(text));
    int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_ACP, 0, text, length, result.data(), size, nullptr, nullptr);
    return result;
}

VariantValue valueOf(const VARIANT& v) {
    VariantValue value;
    value.isArray = (v.vt & VT_ARRAY) != 0;
    if (value.isArray) return value;
    switch (v.vt) {
        case VT_EMPTY: value.type = VariantType::Empty; break;
        case VT_NULL: value.type = VariantType::Null; break;
        case VT_I1: return VariantValue::Signed(VariantType::I1, v.cVal);
        case VT_I2: return VariantValue::Signed(VariantType::I2, v.iVal);
        case VT_I4: return VariantValue::Signed(VariantType::I4, v.lVal);
        case VT_I8: return VariantValue::Signed(VariantType::I8, v.llVal);
        case VT_UI1: return VariantValue::Unsigned(VariantType::UI1, v.bVal);
        case VT_UI2: return VariantValue::Unsigned(VariantType::UI2, v.uiVal);
        case VT_UI4: return VariantValue::Unsigned(VariantType::UI4, v.ulVal);
        case VT_UI8: return VariantValue::Unsigned(VariantType::UI8, v.ullVal);
        case VT_R4: return VariantValue::Real(VariantType::R4, v.fltVal);
        case VT_R8: return VariantValue::Real(VariantType::R8, v.dblVal);
        case VT_BOOL: return VariantValue::Boolean(v.boolVal != VARIANT_FALSE);
        case VT_CY: return VariantValue::Signed(VariantType::Currency, v.cyVal.int64);
        case VT_DATE: return VariantValue::Real(VariantType::Date, v.date);
        case VT_BSTR: return VariantValue::String(narrow(v.bstrVal));
        default: value.type = VariantType::Other; break;
    }
    return value;
}

VariantValue property(IWbemClassObject* object, const wchar_t* name) {
    VARIANT v;
    VariantInit(&v);
    VariantValue value;
    if (SUCCEEDED(object->Get(name, 0, &v, nullptr, nullptr))) value = valueOf(v);
    VariantClear(&v);
    return value;
}

ServiceRecord recordOf(IWbemClassObject* object) {
    return {property(object, L"Name"),       property(object, L"PathName"),   property(object, L"StartMode"),
            property(object, L"Status"),     property(object, L"AcceptPause"), property(object, L"AcceptStop"),
            property(object, L"Description")};
}

// Connects to ROOT\CIMV2 with the proxy security set; null with failure set.
IWbemServices* connect(ServicesAnswer& answer) {
    IWbemLocator* locator = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                  reinterpret_cast<void**>(&locator));
    if (FAILED(hr)) {
        answer.failure = failureOf(ServiceQueryStep::CreateLocator, hr);
        return nullptr;
    }
    IWbemServices* services = nullptr;
    BSTR space = SysAllocString(L"ROOT\\CIMV2");
    // Without the flag a connection to an unresponsive service waits without end.
    hr = locator->ConnectServer(space, nullptr, nullptr, nullptr, WBEM_FLAG_CONNECT_USE_MAX_WAIT, nullptr, nullptr,
                                &services);
    SysFreeString(space);
    if (FAILED(hr)) {
        answer.failure = failureOf(ServiceQueryStep::Connect, hr);
    } else if (FAILED(hr = CoSetProxyBlanket(services, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                             RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr,
                                             EOAC_NONE))) {
        answer.failure = failureOf(ServiceQueryStep::Authenticate, hr);
        release(services);
    }
    release(locator);
    return services;
}

void readServices(IWbemServices* services, std::uint32_t id, ServicesAnswer& answer) {
    wchar_t text[96];
    std::swprintf(text, sizeof text / sizeof text[0], L"SELECT * FROM Win32_Service WHERE ProcessId=\"%u\"",
                  static_cast<unsigned>(id));
    BSTR language = SysAllocString(L"WQL");
    BSTR query = SysAllocString(text);
    IEnumWbemClassObject* objects = nullptr;
    HRESULT hr = services->ExecQuery(language, query, WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                     &objects);
    SysFreeString(query);
    SysFreeString(language);
    if (FAILED(hr)) {
        answer.failure = failureOf(ServiceQueryStep::Query, hr);
        return;
    }
    for (;;) {
        IWbemClassObject* object = nullptr;
        ULONG returned = 0;
        hr = objects->Next(kNextObjectLimit, 1, &object, &returned);
        if (returned == 0) {
            if (hr == WBEM_S_TIMEDOUT || FAILED(hr)) answer.failure = failureOf(ServiceQueryStep::Query, hr);
            break;
        }
        answer.services.push_back(recordOf(object));
        release(object);
    }
    release(objects);
}

}  // namespace

ServicesAnswer queryWmiServices(std::uint32_t id) {
    ComApartment com;
    ServicesAnswer answer;
    IWbemServices* services = connect(answer);
    if (services == nullptr) return answer;
    readServices(services, id, answer);
    release(services);
    return answer;
}

}  // namespace qr::platform::windows_impl
