#include "utils/url_launcher.h"

#include "core/external_url.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <utility>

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
// Tells `outcome` once, from the event loop: never inside the call that handed the address on.
void tellLater(const ExternalUrlOutcome &outcome, bool opened)
{
    if (outcome)
        QTimer::singleShot(0, qApp, [outcome, opened] { outcome(opened); });
}

bool launchXdgOpen(const QString &program, const QUrl &url, const QString &failureMessage,
                   const ExternalUrlOutcome &outcome)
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
    // Told once: by the end of xdg-open, or by its running on past the time a failure takes.
    auto told = std::make_shared<bool>(false);
    const auto tell = [outcome, told](bool opened) {
        if (std::exchange(*told, true))
            return;
        if (outcome)
            outcome(opened);
    };
    if (outcome) {
        auto *settled = new QTimer(process);
        settled->setSingleShot(true);
        QObject::connect(settled, &QTimer::timeout, process, [tell] { tell(true); });
        settled->start(kOpenerSettled);
    }
    QObject::connect(process, &QProcess::finished, process,
                     [process, url, failureMessage, tell](int exitCode, QProcess::ExitStatus status) {
                         --watched();
                         process->deleteLater();
                         const bool opened = status == QProcess::NormalExit && exitCode == 0;
                         if (!opened) {
                             qWarning().noquote()
                                 << u"xdg-open failed with"_s << exitCode << u"for"_s << url.host();
                             if (failureHandler())
                                 failureHandler()(url, failureMessage);
                         }
                         tell(opened);
                     });
    return true;
}

} // namespace

bool openExternalUrl(const QUrl &url, const QString &failureMessage, ExternalUrlOutcome outcome)
{
    if (!isSafeExternalUrl(url))
        return false;
    if (!opener()) {
        if (const QString program = xdgOpenProgram(); !program.isEmpty())
            return launchXdgOpen(program, url, failureMessage, outcome);
    }
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    if (opened)
        tellLater(outcome, true);
    return opened;
}

bool openServiceTextLink(const QUrl &url) { return isServiceTextLink(url) && openExternalUrl(url); }

void setExternalUrlOpener(std::function<bool(const QUrl &)> f) { opener() = std::move(f); }

void setExternalUrlFailureHandler(ExternalUrlFailureHandler handler)
{
    failureHandler() = std::move(handler);
}

int externalUrlOpensWatched() { return watched(); }

} // namespace vesparo
