#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace vesparo {

// One choice of the mention suggestions: its label and the data the mention carries to the service
// (for a file, {"file_id": id}).
struct MentionOption {
    QString label;
    QJsonObject data;
    // A Material icon name shown in the suggestion list.
    QString icon = QStringLiteral("description");
    bool operator==(const MentionOption &) const = default;
};

// What the chat input hands over on send: the text, in which each mention is followed by its data
// comment, and each placed mention's option once.
struct UserMessage {
    QString message;
    QList<MentionOption> mentionedOptions;
    bool operator==(const UserMessage &) const = default;
};

} // namespace vesparo
