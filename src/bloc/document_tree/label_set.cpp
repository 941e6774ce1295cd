/*
 * Builds a label set as shared constant data, a list for the order and a hash set for lookup.
 */
#include "bloc/document_tree/label_set.h"

namespace vesparo {

// Allocates its own data, so two empty sets made separately are unequal under ==.
LabelSet::LabelSet()
    : m_data(std::make_shared<const Data>())
{}

LabelSet::LabelSet(const QList<QString> &labels)
{
    Data data;
    data.order.reserve(labels.size());
    for (const auto &label : labels) {
        if (!data.lookup.contains(label)) {
            data.lookup.insert(label);
            data.order.append(label);
        }
    }
    m_data = std::make_shared<const Data>(std::move(data));
}

LabelSet LabelSet::toggled(const QString &label) const
{
    // Toggling a in [a, b] gives [b]; toggling it again gives [b, a].
    auto labels = m_data->order;
    if (!labels.removeOne(label))
        labels.append(label);
    return LabelSet(labels);
}

} // namespace vesparo
