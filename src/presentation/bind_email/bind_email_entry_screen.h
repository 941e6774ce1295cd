#pragma once

#include <QWidget>
#include <qcoro/qcorotask.h>

namespace vesparo {

class AppRouter;
class AppScope;

// The page an invitation link opens: it resolves the link's token to the invitation and then goes to the
// start page, which greets the invited person. A token the service does not know is reported first.
class BindEmailEntryScreen final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BindEmailEntryScreen)
public:
    BindEmailEntryScreen(AppScope &scope, AppRouter &router, const QString &token, QWidget *parent = nullptr);
    ~BindEmailEntryScreen() override;

private:
    void onState();
    QCoro::Task<> reportAndLeave(QString message);

    AppScope &m_scope;
    AppRouter &m_router;
    bool m_answered = false;
};

} // namespace vesparo
