#include "data/event_log_query.h"

#include <sqlite3.h>

#include <cstdio>

#include "data/database_queries.h"
#include "data/event_log_id_range.h"

namespace qr {

namespace {

// Passes rows on to the dialog's list and keeps the first and last dates.
class RecordingEventList : public EventListSink {
public:
    explicit RecordingEventList(EventListSink& target) : target_(target) {}
    void Clear() override {
        target_.Clear();
        first_.clear();
        last_.clear();
        rows_ = 0;
    }
    void AddRow(const std::string& dateTime, const std::string& event) override {
        target_.AddRow(dateTime, event);
        if (rows_++ == 0) first_ = dateTime;
        last_ = dateTime;
    }
    int rows() const { return rows_; }
    const std::string& first() const { return first_; }
    const std::string& last() const { return last_; }

private:
    EventListSink& target_;
    std::string first_;
    std::string last_;
    int rows_ = 0;
};

bool IsDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

int ToInt(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

// The dates are ?1 and ?2; the statement's further values follow them.
BoundQuery SelectPart(const EventDate& start, const EventDate& end, const char* dateColumn) {
    const std::string d = dateColumn;
    BoundQuery query;
    query.sql = "SELECT Quietreaper_Date, Quietreaper_Time, Quietreaper_Event FROM Quietreaper_EventLog "
                "WHERE " + d + " >= ?1 AND " + d + " <= ?2 ";
    // Room for every value of the statement up front: growing a vector of
    // these variants draws a false uninitialised-use warning from GCC 12.
    query.values.reserve(5);
    query.values.emplace_back(FormatEventDate(start));
    query.values.emplace_back(FormatEventDate(end));
    return query;
}

void AddOrderPart(BoundQuery& query, int limit) {
    if (limit > 0) {
        query.sql += "ORDER BY Quietreaper_EventId DESC LIMIT ?" + std::to_string(query.values.size() + 1) + " ";
        query.values.push_back(std::int64_t{limit});
    } else {
        query.sql += "ORDER BY Quietreaper_EventId DESC ";
    }
}

}  // namespace

std::string FormatEventDate(const EventDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<EventDate> ParseEventDate(std::string_view dateTime) {
    if (dateTime.size() < 10) return std::nullopt;
    std::string_view year = dateTime.substr(0, 4), month = dateTime.substr(5, 2), day = dateTime.substr(8, 2);
    if (!IsDigits(year) || !IsDigits(month) || !IsDigits(day)) return std::nullopt;
    return EventDate{ToInt(year), ToInt(month), ToInt(day)};
}

int LimitForIndex(int limitIndex) {
    switch (limitIndex) {
        case 1: return 200;
        case 2: return 500;
        case 3: return 0;
        default: return 100;
    }
}

BoundQuery BuildEventLogStatement(const EventDate& start, const EventDate& end, int limit) {
    BoundQuery query = SelectPart(start, end, "Quietreaper_Date");
    AddOrderPart(query, limit);
    return query;
}

BoundQuery BuildBoundedEventLogStatement(const EventDate& start, const EventDate& end, int limit,
                                         const EventIdRange& ids) {
    // The unary "+" keeps the planner off the date index: with the id bounds
    // it walks the primary key backwards from the newest matching row and
    // stops after the limit, instead of sorting the whole range.
    BoundQuery query = SelectPart(start, end, "+Quietreaper_Date");
    query.sql += "AND Quietreaper_EventId >= ?3 AND Quietreaper_EventId <= ?4 ";
    query.values.push_back(ids.lowest);
    query.values.push_back(ids.highest);
    AddOrderPart(query, limit);
    return query;
}

std::string EventListStatusText(int listed, int total) {
    if (listed <= 0) return kNoEventLogDataText;
    char text[128];
    std::snprintf(text, sizeof text, "%d Event%sListed (out of %d in Database)", listed, listed <= 1 ? " " : "s ",
                  total);
    return text;
}

EventLogQueryResult RunEventLogQuery(Database& database, const EventDate& start, const EventDate& end,
                                     int limitIndex, int total, EventListSink& list) {
    RecordingEventList recorder(list);
    EventLogQueryResult result;
    if (DbStatus opened = database.Open(); opened) {
        const int limit = LimitForIndex(limitIndex);
        std::optional<EventIdRange> ids = FindEventIdRange(database, FormatEventDate(start), FormatEventDate(end));
        const BoundQuery query = ids ? BuildBoundedEventLogStatement(start, end, limit, *ids)
                                     : BuildEventLogStatement(start, end, limit);
        DbResult<int> filled = FillEventListFromQuery(database, query.sql, query.values, recorder);
        if (!filled)
            result.notices.messages.push_back({EventQueryErrorText(filled.status(), query.sql), MessageIcon::Error});
        database.Close();
    } else {
        recorder.Clear();
        result.notices.outputLines.push_back(OpenErrorText(database.path(), opened));
    }
    result.listed = recorder.rows();
    result.statusText = EventListStatusText(result.listed, total);
    if (result.listed > 0) {
        result.newStart = ParseEventDate(recorder.last());
        result.newEnd = ParseEventDate(recorder.first());
    }
    return result;
}

DateRangeCheck CheckDateRange(const EventDate& start, const EventDate& end) {
    if (start > end) return {false, kDateInconsistencyText};
    return {true, std::string()};
}

RecordCount CountEventRecords(Database& database) {
    RecordCount count;
    if (DbStatus opened = database.Open(); !opened) {
        count.notices.outputLines.push_back(OpenErrorText(database.path(), opened));
        return count;
    }
    DbResult<int> rows = CountRows(database, "Quietreaper_EventLog");
    count.total = rows ? *rows : -1;
    database.Close();
    return count;
}

}  // namespace qr
