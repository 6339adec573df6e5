#include "details/process_data_content.h"

#include <cstdint>
#include <optional>

#include "format/value_format.h"

namespace qr {
namespace {

// Counters come in the system's size width; a 64-bit count keeps every digit.
std::string ByteSize(std::size_t bytes) { return FormatByteSize(static_cast<std::uint64_t>(bytes)); }

GridGroup AttributesGroup(const ProcessEntry& e) {
    return {"Process Attributes",
            {
                {"Process Identifer", std::to_string(static_cast<std::int32_t>(e.processId)),
                 "Specifies the Process Identifier"},
                {"Process Name", e.name, "Specifies the Name of the Process"},
                {"Process Path", e.path, "Specifies the Process Path"},
                {"Process Command Line", e.commandLine, "Specifies the Process Command Line"},
                {"Handle Count", FormatGroupedCount(e.handleCount),
                 "Specifies Number of Open handles that belong to the Process"},
            }};
}

GridGroup TimesGroup(const ProcessEntry& e, const TimeZone& zone, Instant now) {
    // A creation time that could not be read leaves both its rows empty.
    const std::optional<Instant> created = e.creationTime;
    return {"Process Times",
            {
                {"Process Creation Time", created ? FormatTimeOfDay(*created, zone) : std::string(),
                 "Specifies the Process Creation Time"},
                {"Process Running Time", created ? FormatElapsedTime(*created, now) : std::string(),
                 "Specifies the Process Running Time"},
                {"Kernel Mode Execution Time", FormatCpuTime(e.kernelTime), "Specifies the Kernel Mode Execution Time"},
                {"User Mode Execution Time", FormatCpuTime(e.userTime), "Specifies the User Mode Execution Time"},
            }};
}

GridGroup MemoryGroup(const ProcessEntry& e) {
    const platform::MemoryCounters& m = e.memory;
    return {"Process Memory Statistics",
            {
                {"Page Fault Count", FormatGroupedCount(m.pageFaultCount), "Specifies the Number of Page Faults"},
                {"Peak Working Set Size", ByteSize(m.peakWorkingSetSize),
                 "Specifies the Peak Working Set Size (in bytes)"},
                {"Working Set Size", ByteSize(m.workingSetSize), "Specifies the Current Working Set Size (in bytes)"},
                {"Peak Pool Usage", ByteSize(m.quotaPeakPagedPoolUsage),
                 "Specifies the Peak Paged Pool Usage (in bytes)"},
                {"Pool Usage", ByteSize(m.quotaPagedPoolUsage), "Specifies the Current Paged Pool Usage (in bytes)"},
                {"NP Peak Pool Usage", ByteSize(m.quotaPeakNonPagedPoolUsage),
                 "Specifies the Peak Non Paged Pool Usage (in bytes)"},
                {"NP Pool Usage", ByteSize(m.quotaNonPagedPoolUsage),
                 "Specifies the Current Non Paged Pool Usage (in bytes)"},
                {"Page File Usage", ByteSize(m.pagefileUsage),
                 "Specifies the Total Amount of Memory committed for the Process (in bytes)"},
                {"Peak Page File Usage", ByteSize(m.peakPagefileUsage),
                 "Specifies the Peak Value of the Memory committed during the lifetine of the Process (in bytes)"},
            }};
}

}  // namespace

GridContent ProcessDataContent(const ProcessEntry& entry, const TimeZone& zone, Instant now) {
    return {AttributesGroup(entry), TimesGroup(entry, zone, now), MemoryGroup(entry)};
}

GridContent MultipleProcessDataContent() {
    // Built from an empty entry so the rows stay exactly those of one process.
    return WithMultipleValues(ProcessDataContent(ProcessEntry{}, TimeZone::FixedOffset(0), Instant{}));
}

}  // namespace qr
