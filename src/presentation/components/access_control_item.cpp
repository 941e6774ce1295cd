/*
 * Builds a row with a label and a button that opens a menu of three access levels. A pick leaves
 * the menu as an int, is turned back into an AccessType and goes out through `selected`; the row
 * does not change its own level at that point. The owner has to call setAccessType, which sets the
 * stored level and the word on the button together. The next menu takes its check mark from that
 * stored level.
 */
#include "presentation/components/access_control_item.h"

#include "presentation/components/icon_view.h"
#include "presentation/components/popup_menu_anchor.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {

constexpr int kLevelWidth = 100;
constexpr int kMarkSize = 20;

// A menu line: the check mark before the current level, an equal blank before the others.
QWidget *levelLine(const QString &text, bool current, QWidget *parent)
{
    auto *line = new QWidget(parent);
    // Lets hover and clicks through to whatever holds the line, so that the line does not take
    // them from the menu.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const auto &t = kMyLightTheme;
    auto *mark = new IconView(u"check"_s, kMarkSize, t.color(t.primary), line);
    mark->setFixedSize(kMarkSize, kMarkSize);
    // Invisible, yet keeping its room, so the words line up.
    if (!current) {
        // Without this the word on an unmarked line would start 32 pixels further left: 20 for the
        // mark and 12 of spacing.
        QSizePolicy keep = mark->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        mark->setSizePolicy(keep);
        mark->hide();
    }
    row->addWidget(mark);
    auto *label = new QLabel(text, line);
    label->setTextFormat(Qt::PlainText);
    setForeground(label, kMyLightTheme.color(kMyLightTheme.text));
    row->addWidget(label, 1);
    return line;
}

} // namespace

AccessControlItem::AccessControlItem(const QString &label, AccessType accessType, QWidget *parent)
    : QWidget(parent)
    , m_accessType(accessType)
    , m_label(new QLabel(label, this))
    , m_button(new QPushButton(this))
    , m_level(new QLabel(m_button))
    , m_menu(new PopupMenuAnchor(this))
{
    setObjectName(u"AccessControlItem"_s);
    const auto &t = kMyLightTheme;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(t.bodyMedium());
    setForeground(m_label, t.color(t.text));
    row->addWidget(m_label, 1);

    m_button->setObjectName(u"AccessLevelButton"_s);
    m_button->setProperty("variant", u"text"_s);
    // A fixed width keeps the arrows of stacked rows in one column, whichever word is shown.
    m_button->setFixedWidth(kLevelWidth);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setToolTip(label);
    // The button has no text of its own: the word and the arrow are children laid inside it, and
    // both must let the mouse through for the button to get the click.
    auto *inside = new QHBoxLayout(m_button);
    inside->setContentsMargins(8, 0, 0, 0);
    inside->setSpacing(0);
    m_level->setFont(textFont(text_styles::kBodyBold));
    setForeground(m_level, t.color(t.strongText));
    m_level->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(m_level, 1);
    auto *arrow = new IconView(u"arrow_drop_down"_s, 24, t.color(t.secondaryText), m_button);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    inside->addWidget(arrow);
    row->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this, &AccessControlItem::openMenu);
    setAccessType(accessType);
}

AccessControlItem::~AccessControlItem() = default;

QString AccessControlItem::levelText(AccessType type)
{
    // There is no default case, so a compiler can warn when a level is added; a value outside the
    // enum reads as "None".
    switch (type) {
    case AccessType::read:
        return u"Read"_s;
    case AccessType::write:
        return u"Write"_s;
    case AccessType::none:
        break;
    }
    return u"None"_s;
}

QString AccessControlItem::label() const { return m_label->text(); }

// Emits nothing, so an owner can call it from its handler of `selected` without starting a loop.
void AccessControlItem::setAccessType(AccessType type)
{
    m_accessType = type;
    m_level->setText(levelText(type));
}

void AccessControlItem::openMenu()
{
    SafePopupMenuButton::Config config;
    // Copied so that the builder depends on neither this object nor a later change: the mark shows
    // the level at the time of opening.
    const AccessType current = m_accessType;
    config.itemBuilder = [current] {
        QList<PopupMenuEntry> entries;
        for (const AccessType type : {AccessType::read, AccessType::write, AccessType::none}) {
            const QString text = levelText(type);
            entries << PopupMenuItem{
                .value = int(type), .text = text, .content = [text, on = type == current](QWidget *parent) {
                    return levelLine(text, on, parent);
                }};
        }
        return entries;
    };
    // The reverse of the int(type) stored in each entry. A pick of the level already set is not
    // filtered out here.
    config.onSelected = [this](const QVariant &value) { Q_EMIT selected(AccessType(value.toInt())); };
    m_menu->open(m_button, m_button->rect(), std::move(config));
}

QWidget *AccessControlItem::menu() const { return m_menu->menu(); }

} // namespace vesparo
