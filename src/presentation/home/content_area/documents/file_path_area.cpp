/*
 * Draws the open location as labels and chevrons in a wrapping layout, and rebuilds the whole row
 * from the tree's loaded state whenever that state changes. Labels of path entries carry their
 * position in the path as a dynamic property; the event filter reads it back on a left release and
 * has the tree load that entry. The file name and the page label carry no such property, which is
 * how crumbs() leaves them out. Between rebuilds only the page label changes, through
 * setPageInView().
 */
#include "presentation/home/content_area/documents/file_path_area.h"

#include "presentation/components/flow_layout.h"
#include "presentation/components/icon_view.h"
#include "presentation/home/content_area/documents/documents_tree.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QMouseEvent>

using namespace Qt::StringLiterals;

namespace vesparo {

namespace {
const char *const kCrumbIndex = "crumbIndex";
} // namespace

FilePathArea::FilePathArea(DocumentsTree *tree, QWidget *parent)
    : QWidget(parent)
    , m_tree(tree)
    , m_flow(new FlowLayout(this, 4))
{
    setObjectName(u"FilePathArea"_s);
    m_flow->setContentsMargins(8, 6, 8, 6);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(tree, &DocumentsTree::stateChanged, this, &FilePathArea::rebuild);
    rebuild();
}

FilePathArea::~FilePathArea() = default;

int FilePathArea::heightForWidth(int width) const { return m_flow->heightForWidth(width); }

QStringList FilePathArea::crumbTexts() const
{
    QStringList texts;
    for (int i = 0; i < m_flow->count(); ++i)
        if (auto *label = qobject_cast<QLabel *>(m_flow->itemAt(i)->widget()))
            texts << label->text();
    return texts;
}

QList<QLabel *> FilePathArea::crumbs() const
{
    QList<QLabel *> result;
    for (int i = 0; i < m_flow->count(); ++i) {
        auto *label = qobject_cast<QLabel *>(m_flow->itemAt(i)->widget());
        if (label && label->property(kCrumbIndex).isValid())
            result << label;
    }
    return result;
}

// The number is kept even when no page label exists, so a later rebuild under the same file and
// page choice can show it.
void FilePathArea::setPageInView(int page)
{
    m_pageInView = page;
    if (m_pageLabel)
        m_pageLabel->setText(u"page "_s + QString::number(page));
}

void FilePathArea::rebuild()
{
    // Cleared before the labels are deleted: a row without a page would otherwise leave
    // setPageInView() writing to a dead label.
    m_pageLabel = nullptr;
    // takeAt() gives up only the layout item, so the widget inside has to be deleted separately,
    // and before the item that leads to it.
    while (auto *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto *state = m_tree ? m_tree->loaded() : nullptr;
    setVisible(state != nullptr);
    if (!state)
        return;
    const auto &t = kMyLightTheme;
    const QFont font = textFont(text_styles::kLeadBold);
    auto addText = [&](const QString &text, std::optional<int> crumb) -> QLabel * {
        auto *label = new QLabel(text);
        label->setFont(font);
        setForeground(label, t.color(t.strongText));
        if (crumb) {
            label->setProperty(kCrumbIndex, *crumb);
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
        }
        m_flow->addWidget(label);
        return label;
    };
    auto addChevron = [&] {
        m_flow->addWidget(new IconView(u"chevron_right"_s, 24, t.color(t.secondaryText)));
    };

    const auto &path = state->fullPath;
    // A null entry stands for the root and gets no chevron. A path of null, A, B becomes root, A,
    // B with the indexes 0, 1 and 2.
    for (int i = 0; i < path.size(); ++i) {
        if (!path[i]) {
            addText(m_tree->rootText(), i);
        } else {
            addChevron();
            addText(path[i]->name(), i);
        }
    }
    if (state->selectedSourceFile) {
        addChevron();
        addText(state->selectedSourceFile->name, std::nullopt);
        if (state->selectedPage) {
            // A new file or a newly chosen page starts from the state's page again.
            const std::pair<QString, int> choice{state->selectedSourceFile->id, *state->selectedPage};
            // If page 3 was chosen and the viewer scrolled to 7, a rebuild with the same pair
            // keeps 7; choosing page 5 resets it and shows 5.
            if (m_pageChoice != choice) {
                m_pageChoice = choice;
                m_pageInView.reset();
            }
            addChevron();
            m_pageLabel = addText(u"page "_s + QString::number(m_pageInView.value_or(*state->selectedPage)),
                                  std::nullopt);
        }
    } else {
        m_pageChoice.reset();
        m_pageInView.reset();
    }
    // The new row may wrap into more or fewer lines, so the parent layout has to ask for the
    // height again.
    updateGeometry();
}

bool FilePathArea::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && m_tree) {
        const auto *state = m_tree->loaded();
        const int index = watched->property(kCrumbIndex).toInt();
        // The index was stored when the row was built, so it is checked against the path as it is
        // now.
        if (state && index >= 0 && index < state->fullPath.size()) {
            // The listing of every folder on the path is cached: no request.
            m_tree->load(state->fullPath[index], false, true, false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vesparo
