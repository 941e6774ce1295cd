/*
 * Starts an in-memory HTTP service on loopback and keeps it running until the event loop ends.
 * Control runs straight down: the options are parsed, a JSON seed is built, and with --write-seed
 * that seed goes to a file and the process ends before a service exists. Otherwise the service
 * loads its data first, then takes the test numbers and token lifetime, and starts listening last.
 * Failures go to stderr with exit code 1, and what a person needs to sign in goes to stdout.
 */
#include "accounts/account_store.h"
#include "cases/generated_cases.h"
#include "local_service.h"
#include "store/demo_seed.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"vesparo-local-service"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"In-memory stand-in of the Vesparo service, on loopback."_s);
    parser.addHelpOption();
    parser.addOption(
        {u"port"_s, u"Port to listen on (default 8787; 0 picks a free one)."_s, u"port"_s, u"8787"_s});
    parser.addOption({u"test-number"_s,
                      u"A phone number with a fixed SMS code, as PHONE=CODE (repeatable)."_s,
                      u"number=code"_s});
    parser.addOption({u"token-lifetime"_s, u"Lifetime of ID tokens in seconds (default 3600)."_s,
                      u"seconds"_s, u"3600"_s});
    parser.addOption(
        {u"seed"_s, u"Load the service's data from a seed file instead of the demo seed."_s, u"file"_s});
    parser.addOption({u"cases"_s,
                      u"Cases made up for the demo user on top of the demo seed (default 12: owned, shared "
                      u"personally and through a group, at every access level)."_s,
                      u"count"_s, u"12"_s});
    parser.addOption({u"write-seed"_s,
                      u"Write the demo seed with the made-up cases to a seed file for --seed, and exit."_s,
                      u"file"_s});
    // Does not return for --help or an unknown option: Qt prints its text and ends the process
    // here.
    parser.process(app);

    QJsonObject seed = vesparo::local::demoSeed();
    // Text that is not a number becomes 0, which like a negative count adds no cases; 2000000 is
    // cut to 1000000.
    const int generated = parser.value(u"cases"_s).toInt();
    if (generated > 0)
        vesparo::local::addGeneratedCases(seed, std::min(generated, 1'000'000));
    if (parser.isSet(u"write-seed"_s)) {
        QFile file(parser.value(u"write-seed"_s));
        // The flush is part of the test because write may only fill QFile's buffer: a full disk
        // would otherwise show when the file closes, after success was reported.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(QJsonDocument(seed).toJson(QJsonDocument::Compact)) < 0 || !file.flush()) {
            QTextStream(stderr) << "could not write " << file.fileName() << ": " << file.errorString()
                                << '\n';
            return 1;
        }
        return 0;
    }

    vesparo::local::LocalService service;
    // A long run (large uploads above all) must not keep every body it received.
    service.journal().setMaxBodyBytes(64 * 1024);
    // With a seed file the object built above goes unused, so --cases has no effect on that run.
    const auto error =
        parser.isSet(u"seed"_s) ? service.loadSeed(parser.value(u"seed"_s)) : service.loadSeed(seed);
    if (error) {
        QTextStream(stderr) << "could not load the seed: " << *error << '\n';
        return 1;
    }
    for (const QString &entry : parser.values(u"test-number"_s)) {
        // Splits at the first equals sign: "+15550100=123456" has it at 9, giving the number
        // left(9) and the code mid(10). An entry without one gives -1 and is skipped, as is one
        // with no number before it.
        const qsizetype eq = entry.indexOf(u'=');
        if (eq > 0)
            service.identity().setTestPhoneNumber(entry.left(eq), entry.mid(eq + 1));
    }
    const qint64 lifetime = parser.value(u"token-lifetime"_s).toLongLong();
    if (lifetime > 0)
        service.identity().setTokenLifetime(std::chrono::seconds(lifetime));

    // Returns the port in use, which differs from the option when 0 was asked for; a result of 0
    // means that listening failed.
    const quint16 port = service.start(parser.value(u"port"_s).toUShort());
    QTextStream out(stdout);
    if (port == 0) {
        QTextStream(stderr) << "could not listen on 127.0.0.1:" << parser.value(u"port"_s) << '\n';
        return 1;
    }
    // Qt::endl flushes, so a script reading a pipe sees the address at once; a plain line feed
    // could stay in the buffer while the event loop runs.
    out << "Vesparo local service listening on " << service.rootUrl() << Qt::endl;
    const auto numbers = service.store().accounts().testPhoneNumbers();
    for (auto it = numbers.begin(); it != numbers.end(); ++it)
        out << "Test number " << it.key() << " signs in with the SMS code " << it.value() << Qt::endl;
    out << "Codes sent to any other number are printed here." << Qt::endl;
    if (!parser.isSet(u"seed"_s)) {
        // As a person receives them: the link the client opens (its own scheme; `scripts/run
        // --install-desktop-entry` makes it open in the client) and the web app's form of it.
        const auto &tokens = vesparo::local::demoInvitationTokens();
        for (const auto &[what, token] : {std::pair{"the group \"Litigation Team\"", tokens.group},
                                          std::pair{"the case \"Alex Kim\"", tokens.caseShare}}) {
            out << "Invitation of paralegal@demo.vesparo.test into " << what
                << ": vesparo:/bind_email?token=" << token << " (on the web: " << service.rootUrl()
                << "/web/bind_email?token=" << token << ")" << Qt::endl;
        }
    }
    return QCoreApplication::exec();
}
