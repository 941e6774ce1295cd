#pragma once

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <utility>

namespace vesparo {

class AppRouter;
class AppScope;

// The page an invitation link opens: it resolves the link's token to the invitation and then goes to the
// start page, which greets the invited person. A token the service does not know is reported first.
// A user who is already signed in goes on to the invitation check, where a link opened in the running
// client is acquired at once.
class BindEmailEntryScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BindEmailEntryScreen)
public:
    using Query = QList<std::pair<QString, QString>>;

    // `carried`: the link's visitor id and campaign values, which the start page takes as it opens.
    BindEmailEntryScreen(AppScope &scope, AppRouter &router, const QString &token, Query carried = {},
                         QWidget *parent = nullptr);
    ~BindEmailEntryScreen() override;

    // The values of a link's query that go on to the start page: "visitor_id" and the "utm_" ones.
    static Query carriedQuery(const Query &query);

private:
    void onState();
    void leave(bool resolved);
    QCoro::Task<> reportAndLeave(QString message);

    AppScope &m_scope;
    AppRouter &m_router;
    Query m_carried;
    bool m_answered = false;
};

} // namespace vesparo
