/*
 * Fills the inherited dialog frame with a title row, an icon beside the wrapped message, and two
 * buttons, and ties each button's click to the callback the caller passed in.
 */
#include "presentation/components/warning_dialog.h"

#include "presentation/components/icon_view.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

WarningDialog::WarningDialog(const QString &message, std::function<void()> onNo, std::function<void()> onYes,
                             QWidget *parent)
    : AlertDialogFrame(parent)
    , m_message(message)
{
    setObjectName(u"WarningDialog"_s);
    const auto &t = kMyLightTheme;
    auto *title = new QWidget(this);
    // The icon stands beside the question, at its first line.
    auto *row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new IconView(u"warning"_s, 30, t.color(t.strongText), title), 0, Qt::AlignTop);
    // The stretch of 1 gives the label the width that the icon, at stretch 0, leaves over.
    row->addWidget(wrappingLabel(message, 400, t.bodyMedium(), t.color(t.text), title), 1);
    setTitle(title);

    m_no = addButton(u"No"_s);
    m_yes = addButton(u"Yes"_s);
    // Calling an empty std::function throws, so each callback is tested first; a button without
    // one does nothing.
    connect(m_no, &QPushButton::clicked, this, [onNo = std::move(onNo)] {
        if (onNo)
            onNo();
    });
    connect(m_yes, &QPushButton::clicked, this, [onYes = std::move(onYes)] {
        if (onYes)
            onYes();
    });
}

WarningDialog::~WarningDialog() = default;

} // namespace vesparo
