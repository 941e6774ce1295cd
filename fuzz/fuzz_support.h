#pragma once

// Shared by the fuzz targets: the Qt application they run in, and a failed property as a finding.

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vesparo::fuzz {

// Text documents need a GUI application; the offscreen platform needs no display.
inline void startApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static auto *app = new QGuiApplication(argc, argv);
    (void)app;
}

// A broken property: print what broke and stop, so that libFuzzer keeps the input as a finding.
[[noreturn]] inline void fail(const char *property, const QString &detail = {})
{
    const QByteArray text = detail.toUtf8();
    std::fprintf(stderr, "\nPROPERTY BROKEN: %s\n", property);
    std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    std::fputc('\n', stderr);
    std::abort();
}

inline void check(bool holds, const char *property, const QString &detail = {})
{
    if (!holds)
        fail(property, detail);
}

// FUZZ_PROPERTIES=a,b checks only the properties named (all by default): to reduce a finding of one, and for
// `scripts/fuzz --ci` where the code still breaks some of them.
inline bool checks(const char *property)
{
    static const QList<QByteArray> only = qgetenv("FUZZ_PROPERTIES").split(',');
    return only == QList<QByteArray>{QByteArray()} || only.contains(QByteArray(property));
}

} // namespace vesparo::fuzz
