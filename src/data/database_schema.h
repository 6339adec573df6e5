#pragma once
// The tables and indexes of a new database, as one write batch.

namespace qr {

// Data set ids use AUTOINCREMENT so that a data set saved again under its
// name gets a new, larger id even when it held the largest one. The event
// log's date index serves the viewer's date ranges (see event_log_id_range.h).
inline constexpr const char* kCreateSchemaBatch =
    "BEGIN IMMEDIATE TRANSACTION; "
    "CREATE TABLE Quietreaper_EventLog( Quietreaper_EventId INTEGER PRIMARY KEY, "
    "Quietreaper_Date TEXT, Quietreaper_Time TEXT, Quietreaper_Event TEXT); "
    "CREATE INDEX Quietreaper_EventLog_Date ON Quietreaper_EventLog( Quietreaper_Date); "
    "CREATE TABLE Quietreaper_ScanKill( Quietreaper_SKId INTEGER PRIMARY KEY AUTOINCREMENT, "
    "Quietreaper_SKName TEXT, Quietreaper_SKFreq INTEGER, Quietreaper_SKType INTEGER); "
    "CREATE INDEX Quietreaper_ScanKill_Name ON Quietreaper_ScanKill( Quietreaper_SKName); "
    "CREATE TABLE Quietreaper_SKProc( Quietreaper_SKId INTEGER, Quietreaper_SKProcName TEXT); "
    "CREATE INDEX Quietreaper_SKProc_SKId ON Quietreaper_SKProc( Quietreaper_SKId); "
    "COMMIT;";

}  // namespace qr
