#pragma once

#include <QHash>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>

namespace vesparo {

// Every address, key and time-out of the program, as named settings with compiled-in defaults.
// Order of precedence: a setting's own environment variable (VESPARO_ + its name in upper case), then
// `--service URL` / VESPARO_SERVICE_URL (which points every address at one local service), then the default.
class AppConfig {
public:
    AppConfig(); // the compiled-in defaults

    static AppConfig
    fromEnvironment(const QStringList &arguments,
                    const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

    static const AppConfig &instance();
    static void setInstance(AppConfig config);

    QString value(const QString &key) const { return m_values.value(key); }
    void set(const QString &key, const QString &value) { m_values.insert(key, value); }
    QStringList keys() const { return m_values.keys(); }

    // Points every address at one service root, e.g. "http://127.0.0.1:8080".
    void pointAtService(const QString &root);

    QString mainBaseUrl() const;        // ends with "/"
    QString secondBaseUrl() const;      // ends with "/"; "api/v1/" follows it
    QString identityToolkitUrl() const; // ends with "/"; "v1/accounts:…" follows it
    QString secureTokenUrl() const;     // ends with "/"; "v1/token" follows it
    QString chatSocketUrl() const;
    QString appMetaUrl() const;
    QString documentViewerUrl() const; // ends with "/"
    QString contentUrl() const;
    QString documentationUrl() const;
    QString buildReportVideoUrl() const;
    QString webAppUrl() const;
    QString privacyPolicyUrl() const;
    QString supportEmail() const;
    QString communityInvitationUrl() const;
    QString firebaseApiKey() const;
    // The installed build as the platform reports it: a decimal integer in text form.
    QString buildNumber() const;

    std::chrono::seconds connectTimeout() const;
    std::chrono::seconds receiveTimeout() const;
    std::chrono::seconds uploadReceiveTimeout() const;
    std::chrono::seconds pageImageConnectTimeout() const;
    std::chrono::seconds pageImageReceiveTimeout() const;

private:
    std::chrono::seconds seconds(const QString &key) const;
    QHash<QString, QString> m_values;
};

} // namespace vesparo
