#pragma once

#include "domain/entities/access/access_entity.h"

#include <QStringList>

#include <optional>

namespace vesparo {

// A change of one grant's access levels made in the access window, judged against the grant as stored now
// (the service keeps no versions): what to send, or why nothing may be sent. Shared by the grants of one
// case and a group's grant of all cases.
struct AccessChange {
    // The levels to send: the user's where the user changed them, every other one as stored now.
    std::optional<AccessEntity> send;
    // The levels ("document", "report", "contact") someone else changed too since the window opened.
    QStringList changedElsewhere;
    // The grant is no longer stored.
    bool gone = false;

    // `base`: the levels the window opened with; `mine`: those the user chose; `stored`: the grant now.
    static AccessChange judge(const AccessEntity &base, const AccessEntity &mine,
                              const std::optional<AccessEntity> &stored);
};

} // namespace vesparo
