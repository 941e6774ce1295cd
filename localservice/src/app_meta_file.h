#pragma once

#include <QByteArray>

namespace vesparo::local {

class LocalService;

// The public app-meta file: latest build, installer address, maintenance state. Served without a
// token; tests replace its content.
class AppMetaFile {
public:
    AppMetaFile();

    const QByteArray &content() const { return m_content; }
    void setContent(QByteArray json) { m_content = std::move(json); }

    void registerRoutes(LocalService &service);

private:
    QByteArray m_content;
};

} // namespace vesparo::local
