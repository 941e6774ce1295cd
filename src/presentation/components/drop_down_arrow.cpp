/*
 * Puts an arrow icon on a combo box as its child widget and keeps it in step with the box.
 * addDropDownArrow builds the icon, then an event filter owned by that icon moves it when the box
 * is resized or shown and recolours it when the box is enabled or disabled. Deleting the arrow
 * therefore ends the tracking too.
 */
#include "presentation/components/drop_down_arrow.h"

#include "presentation/components/icon_view.h"
#include "utils/my_light_theme.h"

#include <QComboBox>
#include <QEvent>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kArrowSize = 24;

// Keeps the arrow at the box's right end.
class ArrowPlacer final : public QObject {
public:
    ArrowPlacer(QComboBox *box, IconView *arrow)
        : QObject(arrow)
        , m_arrow(arrow)
    {
        box->installEventFilter(this);
        place(box);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            place(static_cast<QWidget *>(watched));
        else if (event->type() == QEvent::EnabledChange)
            m_arrow->setColor(arrowColor(static_cast<QWidget *>(watched)->isEnabled()));
        // False passes the event on, so the box still handles it itself.
        return false;
    }

    static QColor arrowColor(bool enabled)
    {
        const auto &t = kMyLightTheme;
        return t.color(enabled ? t.secondaryText : t.disabledGrey);
    }

private:
    void place(QWidget *box)
    {
        // Starting 30 px before the right edge leaves 6 px free after the 24 px arrow; a box of
        // 200 by 40 puts it at (170, 8).
        m_arrow->setGeometry(box->width() - 30, (box->height() - kArrowSize) / 2, kArrowSize, kArrowSize);
    }

    IconView *m_arrow;
};

} // namespace

IconView *addDropDownArrow(QComboBox *box)
{
    auto *arrow =
        new IconView(u"arrow_drop_down"_s, kArrowSize, ArrowPlacer::arrowColor(box->isEnabled()), box);
    arrow->setObjectName(u"DropDownArrow"_s);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    new ArrowPlacer(box, arrow);
    arrow->show();
    return arrow;
}

} // namespace vesparo
