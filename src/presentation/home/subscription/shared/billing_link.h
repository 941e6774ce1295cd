#pragma once

#include "domain/entities/organization/organization.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QUrl;

namespace vesparo {

// Owners only: the way to the payment processor's billing portal, opened in the browser.
class BillingLink final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillingLink)
public:
    BillingLink(std::optional<QString> selectedId, const QList<Organization> &organizations,
                QString portalUrl, std::function<bool(const QUrl &)> openUrl, QWidget *parent = nullptr);
    ~BillingLink() override;

    QLabel *label() const { return m_label; }
    void openPortal();

private:
    QLabel *m_label = nullptr;
    QString m_portalUrl;
    std::function<bool(const QUrl &)> m_openUrl;
};

// Whether the user owns the selected organization; false when it is not listed.
bool ownsSelected(const std::optional<QString> &selectedId, const QList<Organization> &organizations);

} // namespace vesparo
