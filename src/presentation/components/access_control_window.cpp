/*
 * Edits a private copy of an access record in a dialog and hands it back through a coroutine. A
 * pick in a row is written to the copy and then shown in the row, which keeps the two in step.
 * Pressing the button emits the copy; showAccessControlWindow stores it, pops the route and
 * returns it once the route's result arrives. If the route closes without that signal, nothing was
 * stored and the caller gets nullopt.
 */
#include "presentation/components/access_control_window.h"

#include "presentation/components/access_control_item.h"
#include "presentation/components/icon_view.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

QWidget *infoBox(QWidget *parent)
{
    const auto &t = kMyLightTheme;
    auto *box = new QFrame(parent);
    box->setProperty("variant", u"infoBox"_s);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(new IconView(u"info_outline"_s, 20, t.color(t.secondaryText), box), 0, Qt::AlignTop);
    auto *lines =
        new QLabel(u"Read: View only mode\nWrite: All operations are allowed\nNone: No access"_s, box);
    lines->setTextFormat(Qt::PlainText);
    setForeground(lines, t.color(t.text));
    row->addWidget(lines, 1);
    return box;
}

} // namespace

AccessControlWindow::AccessControlWindow(const AccessEntity &access, QWidget *parent)
    : QFrame(parent)
    , m_accessEntity(access)
    , m_update(new QPushButton(u"Update"_s, this))
{
    setObjectName(u"AccessControlWindow"_s);
    setProperty("variant", u"dialog"_s);
    setMaximumWidth(kWidth);
    const auto &t = kMyLightTheme;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);

    auto *title = new QLabel(u"Access Control"_s, this);
    title->setFont(textFont(text_styles::kTitleMedium));
    setForeground(title, t.color(t.strongText));
    column->addWidget(title);

    const std::pair<FeatureType, QString> rows[] = {
        {FeatureType::document, u"Documents"_s},
        {FeatureType::report, u"Reports"_s},
        {FeatureType::contact, u"Contact"_s},
    };
    for (const auto &[feature, label] : rows) {
        auto *item = new AccessControlItem(label, m_accessEntity.of(feature), this);
        // The enum value is the index, so the three features must have the values 0 to 2; a fourth
        // needs a larger m_items as well as a line in `rows`.
        m_items[int(feature)] = item;
        // A structured binding is copied before the capture: not every compiler the tools use captures one.
        const FeatureType which = feature;
        // The row merely reports the pick, so its text changes here, through setAccessType.
        connect(item, &AccessControlItem::selected, this, [this, item, which](AccessType level) {
            m_accessEntity.set(which, level);
            item->setAccessType(level);
        });
        column->addWidget(item);
    }
    column->addWidget(infoBox(this));

    m_update->setObjectName(u"AccessControlUpdateButton"_s);
    m_update->setFixedSize(80, 36);
    m_update->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_update, 0, Qt::AlignRight);
    connect(m_update, &QPushButton::clicked, this, [this] { Q_EMIT updated(m_accessEntity); });
}

AccessControlWindow::~AccessControlWindow() = default;

// Asks for the full 340 pixels, which the constructor also sets as the maximum; the height follows
// the contents.
QSize AccessControlWindow::sizeHint() const { return {kWidth, QFrame::sizeHint().height()}; }

// Expects one of the features that have a row, since its value is used directly as the index.
AccessControlItem *AccessControlWindow::item(FeatureType feature) const { return m_items[int(feature)]; }

QCoro::Task<std::optional<AccessEntity>> showAccessControlWindow(QWidget *context, AccessEntity access)
{
    auto *host = context ? OverlayHost::of(context) : OverlayHost::primary();
    if (!host)
        host = OverlayHost::primary();
    // With no host at all the answer is the same as for a closed dialog, so a caller cannot tell
    // the two apart.
    if (!host)
        co_return std::nullopt;
    // Shared by the coroutine and the handler below, so it stays alive for whichever of them lasts
    // longer.
    auto chosen = std::make_shared<std::optional<AccessEntity>>();
    auto *window = new AccessControlWindow(access);
    auto *route = host->showDialog(window);
    QObject::connect(window, &AccessControlWindow::updated, route,
                     [route, chosen](const AccessEntity &edited) {
                         *chosen = edited;
                         // Comes after the store because popping may resume the waiting coroutine,
                         // which reads `chosen` next.
                         route->pop(true);
                     });
    auto result = route->result();
    // Waits just for the closing: the value the route finishes with is dropped, and `chosen`
    // decides the answer.
    co_await std::move(result);
    std::optional<AccessEntity> edited = *chosen;
    co_return edited;
}

} // namespace vesparo
