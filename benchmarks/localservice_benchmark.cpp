// The local service as a program, seeded with generated cases, asked over loopback as the client asks it:
// the signed-in user's case list one request at a time, then one case at a time by 10 clients at once.
// Prints one line per measure (MEASURE <name> <value> <unit> goal <op> <value>). Run by
// benchmarks/localservice_benchmark.sh, which starts the service and signs in.
//     localservice_benchmark --service URL --token ID_TOKEN --user UID --cases N [--goals]
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

struct Setup {
    QString service;
    QByteArray authorization;
    QString user;
    int cases = 0;
    bool goals = false;
};

QNetworkRequest request(const Setup &setup, const QString &path)
{
    QNetworkRequest r(QUrl(setup.service + u'/' + path));
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    r.setRawHeader("Authorization", setup.authorization);
    return r;
}

// One GET to its end; the status and the body.
std::pair<int, QByteArray> fetch(QNetworkAccessManager &nam, const QNetworkRequest &r)
{
    QNetworkReply *reply = nam.get(r);
    while (!reply->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return {status, body};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void measure(const char *name, double value, const char *unit, const char *op, double goal, bool withGoal)
{
    if (withGoal)
        std::printf("MEASURE %s %.3f %s goal %s %g\n", name, value, unit, op, goal);
    else
        std::printf("MEASURE %s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

// `clients` connections, each sending its next request when the last one ends, until `total` were
// answered or 30 s passed; requests per second.
double throughput(const Setup &setup, const QStringList &caseIds, int clients, int total, int &failures)
{
    std::vector<std::unique_ptr<QNetworkAccessManager>> nams;
    int sent = 0, done = 0;
    failures = 0;
    QElapsedTimer timer;
    timer.start();
    std::function<void(QNetworkAccessManager *)> next = [&](QNetworkAccessManager *nam) {
        if (sent >= total || timer.elapsed() > 30'000)
            return;
        const QString id = caseIds.at(sent % caseIds.size());
        ++sent;
        QNetworkReply *reply = nam->get(request(setup, u"users/"_s + setup.user + u"/case/"_s + id));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, nam, reply] {
            if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
                ++failures;
            ++done;
            reply->deleteLater();
            next(nam);
        });
    };
    for (int i = 0; i < clients; ++i) {
        nams.push_back(std::make_unique<QNetworkAccessManager>());
        next(nams.back().get());
    }
    while (done < sent)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return done * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{u"service"_s, u"address"_s, u"url"_s},
                       {u"token"_s, u"ID token"_s, u"token"_s},
                       {u"user"_s, u"user id"_s, u"uid"_s},
                       {u"cases"_s, u"generated cases the service holds"_s, u"count"_s},
                       {u"goals"_s, u"print the goals of this size"_s}});
    parser.process(app);
    Setup setup{parser.value(u"service"_s), "Bearer " + parser.value(u"token"_s).toUtf8(),
                parser.value(u"user"_s), parser.value(u"cases"_s).toInt(), parser.isSet(u"goals"_s)};
    QNetworkAccessManager nam;
    const QString size =
        setup.cases >= 1000 ? QString::number(setup.cases / 1000) + u'k' : QString::number(setup.cases);

    // The first list pays for whatever the service builds on first use; it is timed on its own.
    const auto listRequest = request(setup, u"users/"_s + setup.user + u"/cases"_s);
    QElapsedTimer timer;
    timer.start();
    auto [status, body] = fetch(nam, listRequest);
    const double firstMs = timer.nsecsElapsed() / 1e6;
    const auto rows = QJsonDocument::fromJson(body).object().value(u"cases"_s).toArray();
    if (status != 200 || rows.size() < setup.cases / 2) {
        std::fprintf(stderr, "the case list answered %d with %lld cases\n", status, qlonglong(rows.size()));
        return 1;
    }
    QStringList caseIds;
    for (const auto &row : rows)
        caseIds << row[u"id"_s].toString();

    std::vector<double> lists;
    for (int i = 0; i < 10; ++i) {
        timer.restart();
        fetch(nam, listRequest);
        lists.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::vector<double> ones;
    for (int i = 0; i < 50; ++i) {
        timer.restart();
        const auto [oneStatus, oneBody] =
            fetch(nam, request(setup, u"users/"_s + setup.user + u"/case/"_s +
                                          caseIds.at((i * 7919) % caseIds.size())));
        ones.push_back(timer.nsecsElapsed() / 1e6);
        if (oneStatus != 200) {
            std::fprintf(stderr, "one case answered %d\n", oneStatus);
            return 1;
        }
    }
    int failures = 0;
    const double perSecond = throughput(setup, caseIds, 10, 3000, failures);
    if (failures > 0) {
        std::fprintf(stderr, "%d requests failed\n", failures);
        return 1;
    }

    const auto name = [&](const char *what) {
        return (u"localservice."_s + QString::fromLatin1(what) + u'.' + size).toUtf8();
    };
    measure(name("first_case_list").constData(), firstMs, "ms", "<=", 0, false);
    measure(name("case_list").constData(), median(lists), "ms", "<=", 50, setup.goals);
    measure(name("one_case").constData(), median(ones), "ms", "<=", 5, setup.goals);
    measure(name("one_case_10_clients").constData(), perSecond, "req/s", ">=", 200, setup.goals);
    // Per case listed, for the growth from one size to the next.
    measure(name("case_list_per_1k_cases").constData(), median(lists) * 1000.0 / rows.size(), "ms", "<=", 0,
            false);
    return 0;
}
