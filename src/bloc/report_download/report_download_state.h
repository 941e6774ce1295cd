#pragma once

#include "domain/entities/report_download/report_download_entity.h"

#include <QDateTime>
#include <QList>

#include <exception>
#include <memory>
#include <variant>

namespace vesparo::report_download {

// The followed exports in the order they were asked for. Entries change in place.
using ReportDownloads = QList<std::shared_ptr<ReportDownloadEntity>>;

struct ReportDownloadInitial {
    bool operator==(const ReportDownloadInitial &) const = default;
};

struct ReportDownloadLoadedState {
    // The holder's own list, not a copy: it and its entries move on between emissions.
    std::shared_ptr<const ReportDownloads> downloads;
    bool minimized = false;
    // Set only by closing the window; the next emission shows it again.
    bool hidden = false;
    QDateTime timestamp;
    // The failure of the event that made this state; nothing shows it.
    std::exception_ptr error;
    // Every built state is new, also when the clock did not move: listeners react to each emission.
    quint64 serial = 0;

    bool operator==(const ReportDownloadLoadedState &other) const
    {
        return downloads == other.downloads && minimized == other.minimized && hidden == other.hidden &&
               timestamp == other.timestamp && error == other.error && serial == other.serial;
    }
};

using ReportDownloadState = std::variant<ReportDownloadInitial, ReportDownloadLoadedState>;

} // namespace vesparo::report_download
