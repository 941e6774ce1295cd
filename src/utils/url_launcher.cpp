#include "utils/url_launcher.h"

#include "core/external_url.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

std::function<bool(const QUrl &)> &opener()
{
    static std::function<bool(const QUrl &)> f;
    return f;
}

ExternalUrlFailureHandler &failureHandler()
{
    static ExternalUrlFailureHandler f;
    return f;
}

int &watched()
{
    static int n = 0;
    return n;
}

// The xdg-open that Qt itself would start, or empty where Qt goes another way (macOS, Windows, and the
// desktop portal inside a flatpak or snap). Looked up on every call: PATH may change, and it is cheap.
QString xdgOpenProgram()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (QFileInfo::exists(u"/.flatpak-info"_s) || qEnvironmentVariableIsSet("SNAP"))
        return {};
    return QStandardPaths::findExecutable(u"xdg-open"_s);
#else
    return {};
#endif
}

// Qt starts xdg-open detached and reports success once it has started, even when xdg-open then finds no
// browser (docs/qt-traps.md, Files): start it ourselves and watch how it ends.
bool launchXdgOpen(const QString &program, const QUrl &url, const QString &failureMessage)
{
    // Not parented and never waited on: xdg-open may run as long as the browser it started, and a QProcess
    // that is destroyed kills its process. It deletes itself when xdg-open ends; one still running at quit
    // is left to run.
    auto *process = new QProcess;
    process->setProgram(program);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // No pipes to this process: the browser inherits them and must not lose them when the app quits.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        qWarning().noquote() << u"xdg-open did not start:"_s << process->errorString();
        delete process;
        return false;
    }
    ++watched();
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, failureMessage](int exitCode, QProcess::ExitStatus status) {
                         --watched();
                         process->deleteLater();
                         if (status == QProcess::NormalExit && exitCode == 0)
                             return;
                         qWarning().noquote()
                             << u"xdg-open failed with"_s << exitCode << u"for"_s << url.host();
                         if (failureHandler())
                             failureHandler()(url, failureMessage);
                     });
    return true;
}

} // namespace

bool openExternalUrl(const QUrl &url, const QString &failureMessage)
{
    if (!isSafeExternalUrl(url))
        return false;
    if (opener())
        return opener()(url);
    if (const QString program = xdgOpenProgram(); !program.isEmpty())
        return launchXdgOpen(program, url, failureMessage);
    return QDesktopServices::openUrl(url);
}

bool openServiceTextLink(const QUrl &url) { return isServiceTextLink(url) && openExternalUrl(url); }

void setExternalUrlOpener(std::function<bool(const QUrl &)> f) { opener() = std::move(f); }

void setExternalUrlFailureHandler(ExternalUrlFailureHandler handler)
{
    failureHandler() = std::move(handler);
}

int externalUrlOpensWatched() { return watched(); }

} // namespace vesparo
