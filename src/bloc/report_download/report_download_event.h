#pragma once

#include <QString>

#include <variant>

namespace vesparo::report_download {

// Follow one export that the user asked for.
struct DownloadReportEvent {
    QString caseId;
    QString reportId;
    QString name;
    QString type; // "pdf", "docx" or "csv"
    QString url;

    QString toString() const; // the address with its query hidden
    bool operator==(const DownloadReportEvent &) const = default;
};
// The report's content has just changed: an export started soon after waits before its first check.
struct MarkRecentUpdateReportEvent {
    QString reportId;
    bool operator==(const MarkRecentUpdateReportEvent &) const = default;
};
// The window asks for a fresh state, to show progress that changed in place.
struct RefreshEvent {
    bool operator==(const RefreshEvent &) const = default;
};
struct MinimizeDownloadWindowEvent {
    bool operator==(const MinimizeDownloadWindowEvent &) const = default;
};
struct ExpandDownloadWindowEvent {
    bool operator==(const ExpandDownloadWindowEvent &) const = default;
};
// The window's close button: the ready entries go and the window hides until the next export.
struct ClearDownloadedReportsEvent {
    bool operator==(const ClearDownloadedReportsEvent &) const = default;
};
// Sign-out: every entry stops and everything is forgotten.
struct ClearAllDownloadsEvent {
    bool operator==(const ClearAllDownloadsEvent &) const = default;
};

using ReportDownloadEvent =
    std::variant<DownloadReportEvent, MarkRecentUpdateReportEvent, RefreshEvent, MinimizeDownloadWindowEvent,
                 ExpandDownloadWindowEvent, ClearDownloadedReportsEvent, ClearAllDownloadsEvent>;

} // namespace vesparo::report_download
