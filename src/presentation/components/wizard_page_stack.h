#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace vesparo {

// The page area of a wizard: one page at a time on a white ground, the loading circle until the first
// page is known, and a new page only when the page named changes. A replaced page goes from the event
// loop (it may still be on the stack of the signal that replaced it) and hears nothing more from the
// wizard's holders until then.
class WizardPageStack : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WizardPageStack)
public:
    ~WizardPageStack() override;

    // The page shown now: a step page, or the loading circle before the first one.
    QWidget *page() const { return m_page; }

protected:
    explicit WizardPageStack(QWidget *parent = nullptr);

    // The holders whose signals the pages listen to.
    virtual QList<QObject *> pageSenders() const = 0;
    // The loading circle, while no page has been shown.
    void showLoading();
    // Builds and shows the page `id` names, unless it is the one shown (a null page shows nothing new).
    void showPage(int id, const std::function<QWidget *()> &build);

private:
    void replace(QWidget *page);

    QPointer<QWidget> m_page;
    std::optional<int> m_shownPage;
};

} // namespace vesparo
