#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace vesparo {

// An immutable set of labels in insertion order. A holder that changes a set puts a new one in place,
// and states compare sets by identity: a replaced set always makes a new state (a reload always shows),
// an untouched one never does, and an emitted state never changes afterwards.
class LabelSet {
public:
    // A new, empty set.
    LabelSet();
    // Duplicates keep their first place.
    explicit LabelSet(const QList<QString> &labels);

    const QList<QString> &values() const { return m_data->order; }
    bool contains(const QString &label) const { return m_data->lookup.contains(label); }
    qsizetype size() const { return m_data->order.size(); }
    bool isEmpty() const { return m_data->order.isEmpty(); }

    // A new set with the label added at the end, or removed when it was there.
    LabelSet toggled(const QString &label) const;

    bool operator==(const LabelSet &other) const { return m_data == other.m_data; }
    // Whether both hold the same labels, in any order.
    bool sameLabels(const LabelSet &other) const { return m_data->lookup == other.m_data->lookup; }

private:
    struct Data {
        QList<QString> order;
        QSet<QString> lookup;
    };
    std::shared_ptr<const Data> m_data;
};

} // namespace vesparo
