#pragma once

#include <QString>

// Small helpers that the feature stores share.
namespace vesparo::local {

// How long an invitation (a pending membership or case grant) stays open.
constexpr qint64 kInvitationLifetimeSecs = 7 * 24 * 3600;

// The record of a list with that id, or null.
template <typename List> auto findById(List &list, const QString &id) -> decltype(&list.first())
{
    for (auto &item : list) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Whether an access ("none", "read" or "write") covers the level an action needs ("read" or "write").
inline bool allows(const QString &held, const QString &wanted)
{
    if (wanted == u"write")
        return held == u"write";
    return held == u"read" || held == u"write";
}

// E-mail addresses compare and are stored trimmed and in lower case.
inline QString normalEmail(const QString &email) { return email.trimmed().toLower(); }

} // namespace vesparo::local
