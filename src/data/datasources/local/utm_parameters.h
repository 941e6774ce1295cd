#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vesparo {

// The campaign values a visitor arrived with, as a map that keeps its keys in order: "utm_source",
// "utm_medium", "utm_campaign", "utm_term", "utm_content". A value may be absent.
class UtmParameters {
public:
    using Entry = std::pair<QString, std::optional<QString>>;

    static const QStringList &keys();

    UtmParameters() = default;
    UtmParameters(std::initializer_list<Entry> entries);

    std::optional<QString> value(const QString &key) const;
    // Replaces the key's value, or appends the key.
    void set(const QString &key, std::optional<QString> value);
    const QList<Entry> &entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    // Whether any value is present and not empty.
    bool hasValues() const;

    // {utm_source: google, utm_medium: null}
    QString toString() const;
    bool operator==(const UtmParameters &) const = default;

private:
    QList<Entry> m_entries;
};

} // namespace vesparo
