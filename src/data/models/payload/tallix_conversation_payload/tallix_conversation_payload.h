#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace vesparo {

// The payload of a research question.
struct TallixConversationPayload {
    QString userId;
    QString conversationId;
    QList<QString> fileIds;
    QString message;
    QString questionId;

    JsonMap toMap() const;
    QByteArray toJson() const { return toMap().toJson(); }
    QString toString() const;
    bool operator==(const TallixConversationPayload &) const = default;
};

} // namespace vesparo
