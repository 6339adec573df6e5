#include "details/services_content.h"

#include <cstdio>

#include "format/variant_value.h"
#include "details/wmi_error_text.h"

namespace qr {
namespace {

std::string Text(const platform::VariantValue& value) {
    std::string text;
    VariantToText(value, text);
    return text;
}

GridGroup ServiceGroup(const platform::ServiceRecord& s) {
    std::string name = Text(s.name);
    return {"Service: " + name,
            {
                {"Service Name", name,
                 "Specifies the Unique Identifier of the Service, as an indication of the functionality managed."},
                {"Path Name", Text(s.pathName),
                 "Specifies the Fully Qualified Path to the Binary File that implements the Service."},
                {"Start Mode", Text(s.startMode),
                 "Specifies the Start Mode of the Service: Boot (Started by OS Loader), System (Started at OS "
                 "Init), Auto (Started automatically by SMC, Manual (Started from SCM) and Disabled (Can not be "
                 "started)"},
                {"Service Status", Text(s.status),
                 "Specifies the Current Status of the Object: OK, Error, Degraded, Unknown, Pred Fail, Starting, "
                 "Stopping or Service"},
                {"Accept Pause", Text(s.acceptPause), "Specifies if the Service can be paused"},
                {"Accept Stop", Text(s.acceptStop), "Specifies if the Service can be stopped"},
                {"Description", Text(s.description), "Specifies the Service Description"},
            }};
}

}  // namespace

GridContent ServicesContent(const std::vector<platform::ServiceRecord>& services) {
    GridContent content;
    for (const platform::ServiceRecord& service : services) content.push_back(ServiceGroup(service));
    return content;
}

GridContent MultipleServicesContent() {
    return MultipleProcessesContent("SvcHost Services", "No Services Attributes Listing on Multiple Selection");
}

std::string ServiceQueryStepText(platform::ServiceQueryStep step) {
    switch (step) {
        case platform::ServiceQueryStep::CreateLocator: return "Unable to Create IWbemLocator Object";
        case platform::ServiceQueryStep::Connect: return "Unable to Connect to CIM Object Manager";
        case platform::ServiceQueryStep::Authenticate: return "Failed WbemService Authentication";
        case platform::ServiceQueryStep::Query: return "Error Querying Processes with IWbemServices";
    }
    return {};
}

std::string ServiceFailureLine(const platform::ServiceQueryFailure& failure) {
    std::string text = ServiceQueryStepText(failure.step);
    if (failure.code == 0) return failure.reason.empty() ? text : text + " - Reason: " + failure.reason;
    const unsigned long code = static_cast<std::uint32_t>(failure.code);
    std::string line = text + " - WPD Error: ";
    char number[64];
    std::snprintf(number, sizeof number, "0x%lx (", code);
    line += number + WmiErrorCodeText(failure.code) + ")";
    if (failure.lastError == 0) return line;
    std::snprintf(number, sizeof number, " (%ld)", static_cast<long>(failure.lastError));
    return line + " - Reason: " + failure.reason + number;
}

}  // namespace qr
