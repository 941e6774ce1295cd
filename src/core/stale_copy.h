#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <optional>

// The service keeps no versions of what it stores, so a write that replaces a record or a named item (a
// case's contact sheet, a file's record, a report section, the order of the sections) could be made from a
// copy older than the service's and undo what another person saved. Every such write is made from a base:
// what the service gave when the user began to change it. Just before the write the stored copy is read
// again and each item the write would replace is judged here against that base, so that every page
// decides alike. What remains is the gap between that read and the write: without versions on the wire it
// cannot be closed, only kept that short.

namespace vesparo::stale_copy {

enum class Verdict {
    takeStored, // the user did not change it: it goes back as stored now, never as the older copy had it
    write,      // the user changed it and the service did not since the base (or already holds the same)
    changed,    // both changed it: ask before replacing what the other person saved
    gone,       // the user changed it and the service no longer holds it: say it is gone
    taken,      // the user adds it and the service already holds one by that name
};

// One item: `base` is what the user began from (none: the user adds it), `mine` what the user wants stored
// (none: the user removes it), `stored` what the service holds now (none: it is gone or was never there).
template <typename T>
Verdict judge(const std::optional<T> &base, const std::optional<T> &mine, const std::optional<T> &stored,
              bool changedByUser = true)
{
    if (!changedByUser)
        return Verdict::takeStored;
    if (stored == mine)
        return Verdict::write;
    if (!base)
        return stored ? Verdict::taken : Verdict::write;
    if (!stored)
        return Verdict::gone;
    return *stored == *base ? Verdict::write : Verdict::changed;
}

// A whole record described by its wire field list (`describe`): the fields the user changed (by wire key)
// come from `mine`, every other field from `stored`. `changed` lists the keys both sides changed, in wire
// order, for the question to name.
template <typename R> struct FieldMerge {
    R record;
    QStringList changed;
};

namespace detail {

template <typename R> struct FieldJudge {
    const R &base;
    const R &mine;
    const QStringList &changedByUser;
    FieldMerge<R> &out;

    template <typename M> void field(QStringView key, M R::*member, QStringView = {})
    {
        if (!changedByUser.contains(key))
            return;
        const auto verdict = judge(std::optional(base.*member), std::optional(mine.*member),
                                   std::optional(out.record.*member));
        // Within a record a field emptied by the other person (gone) or filled by both (taken) is a change
        // of theirs as much as any other.
        if (verdict == Verdict::changed || verdict == Verdict::gone || verdict == Verdict::taken)
            out.changed.push_back(key.toString());
        out.record.*member = mine.*member;
    }
    template <typename M> void secret(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void link(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void email(QStringView key, M R::*member) { field(key, member); }
};

} // namespace detail

template <typename R>
FieldMerge<R> mergeFields(const R &base, const R &mine, const R &stored, const QStringList &changedByUser)
{
    FieldMerge<R> out{stored, {}};
    detail::FieldJudge<R> judgeFields{base, mine, changedByUser, out};
    R::describe(judgeFields);
    return out;
}

namespace detail {

template <typename R> struct FieldKeep {
    const R &base;
    R &out;
    const QStringList &keys;

    template <typename M> void field(QStringView key, M R::*member, QStringView = {})
    {
        if (keys.contains(key))
            out.*member = base.*member;
    }
    template <typename M> void secret(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void link(QStringView key, M R::*member) { field(key, member); }
    template <typename M> void email(QStringView key, M R::*member) { field(key, member); }
};

} // namespace detail

// The base of a record read again while the user is changing it (a reload, a draft put back): the stored
// record, except the fields the user is changing, which keep the base they were begun from. Taking the
// reloaded value as their base would hide from the next write that another person changed them meanwhile.
template <typename R> R rebase(const R &base, const R &stored, const QStringList &changing)
{
    R out = stored;
    detail::FieldKeep<R> keep{base, out, changing};
    R::describe(keep);
    return out;
}

// A whole list replaced at once (an order of named items): written only when the service holds the same
// items as the base, in any order. Anything added or removed since must be seen before ordering.
template <typename T> bool sameItems(QList<T> base, QList<T> stored)
{
    std::sort(base.begin(), base.end());
    std::sort(stored.begin(), stored.end());
    return base == stored;
}

// A set of named items written as a whole (a file's labels): each item is judged on its own by whether the
// base, the user's copy and the stored copy hold it. What the user added or took away is written; every
// other item stays as stored, so another person's additions and removals since the base are kept. Items
// are only present or not, so no item can need a question. The stored order is kept, the user's additions
// follow in their order.
template <typename T> QList<T> mergeItems(const QList<T> &base, const QList<T> &mine, const QList<T> &stored)
{
    const auto held = [](const QList<T> &list, const T &item) {
        return list.contains(item) ? std::optional<T>(item) : std::nullopt;
    };
    QList<T> candidates = stored;
    for (const auto &item : mine) {
        if (!candidates.contains(item))
            candidates.append(item);
    }
    QList<T> out;
    for (const auto &item : std::as_const(candidates)) {
        const auto wasHeld = held(base, item);
        const auto wanted = held(mine, item);
        const auto nowHeld = held(stored, item);
        const auto verdict = judge(wasHeld, wanted, nowHeld, wasHeld.has_value() != wanted.has_value());
        if (verdict == Verdict::takeStored ? nowHeld.has_value() : wanted.has_value())
            out.append(item);
    }
    return out;
}

} // namespace vesparo::stale_copy
