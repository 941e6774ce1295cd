/*
 * Holds campaign values as a flat list of pairs searched from the front, which keeps insertion
 * order at the cost of linear lookups.
 */
#include "data/datasources/local/utm_parameters.h"

using namespace Qt::StringLiterals;

namespace vesparo {

const QStringList &UtmParameters::keys()
{
    static const QStringList k{u"utm_source"_s, u"utm_medium"_s, u"utm_campaign"_s, u"utm_term"_s,
                               u"utm_content"_s};
    return k;
}

// Takes the entries as given, without merging: for a repeated key, `value` and `set` reach only
// the first.
UtmParameters::UtmParameters(std::initializer_list<Entry> entries)
    : m_entries(entries)
{}

std::optional<QString> UtmParameters::value(const QString &key) const
{
    for (const auto &[k, v] : m_entries) {
        if (k == key)
            return v;
    }
    return std::nullopt;
}

void UtmParameters::set(const QString &key, std::optional<QString> value)
{
    for (auto &[k, v] : m_entries) {
        if (k == key) {
            // Setting nullopt keeps the entry, so the key still appears in `entries` while `value`
            // answers as if it were missing.
            v = std::move(value);
            return;
        }
    }
    m_entries.append({key, std::move(value)});
}

bool UtmParameters::hasValues() const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [](const Entry &e) { return e.second && !e.second->isEmpty(); });
}

QString UtmParameters::toString() const
{
    QStringList parts;
    for (const auto &[k, v] : m_entries)
        parts << k + u": "_s + v.value_or(u"null"_s);
    return u'{' + parts.join(u", "_s) + u'}';
}

} // namespace vesparo
