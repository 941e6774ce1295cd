/*
 * Builds the column of section headers once, in the constructor, and afterwards switches what it
 * shows. Presses on its buttons and Return in the input are passed on as the panel's own signals,
 * so none of them changes the panel directly. State comes the other way: showState hands rows and
 * mode to the list, picks one of the head's three pages, and shows or hides the input. The page
 * numbers used there depend on the order in which buildHead adds the pages, so the two have to
 * change together.
 */
#include "presentation/home/content_area/report_detail/report_section_panel.h"

#include "bloc/report_detail/report_detail_bloc.h"
#include "presentation/components/case_action_access_shield.h"
#include "presentation/components/icon_button.h"
#include "presentation/home/content_area/report_detail/report_section_list.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

using namespace report_detail;

// The widgets start as children of the panel, and the layouts built below move them into their
// rows. They have to exist before buildHead and buildInputArea run, since both use the members.
ReportSectionPanel::ReportSectionPanel(std::shared_ptr<CaseListBloc> caseList, QWidget *exportMenu,
                                       QWidget *parent)
    : QWidget(parent)
    , m_caseList(std::move(caseList))
    , m_exportMenu(exportMenu)
    , m_head(new QStackedWidget(this))
    , m_chatToggle(makeIconButton(
          {.icon = u"chat"_s, .tooltip = u"Report Tallix"_s, .objectName = u"chatToggle"_s}, this))
    , m_reorder(makeIconButton(
          {.icon = u"swap_vert"_s, .tooltip = u"Reorder"_s, .objectName = u"reorderButton"_s}, this))
    , m_reorderCancel(new QPushButton(u"Cancel"_s, this))
    , m_reorderSave(new QPushButton(u"Save"_s, this))
    , m_savingOrder(new QLabel(u"Saving..."_s, this))
    , m_list(new ReportSectionList(this))
    , m_newSection(new QLineEdit(this))
    , m_add(makeIconButton(
          {.icon = u"add_circle"_s, .tooltip = u"Add"_s, .objectName = u"addSectionButton"_s}, this))
    , m_newSectionError(new QLabel(this))
{
    setObjectName(u"sectionPanel"_s);
    setFixedWidth(kWidth);
    auto *panel = new QVBoxLayout(this);
    panel->setContentsMargins(0, 0, 0, 8);
    panel->setSpacing(0);
    panel->addWidget(buildHead());
    panel->addWidget(m_list, 1);
    // Kept as a member because showState hides the whole area, error line included, while
    // reordering.
    m_inputArea = buildInputArea();
    panel->addWidget(m_inputArea);

    connect(m_chatToggle, &QToolButton::clicked, this, &ReportSectionPanel::chatToggleClicked);
    connect(m_reorder, &QToolButton::clicked, this, &ReportSectionPanel::reorderClicked);
    connect(m_reorderSave, &QPushButton::clicked, this, &ReportSectionPanel::reorderSaveClicked);
    connect(m_reorderCancel, &QPushButton::clicked, this, &ReportSectionPanel::reorderCancelClicked);
    // Both ways of submitting share one signal; the flag tells the listener which was used. The
    // text isn't sent, so it has to be read from the input.
    connect(m_add, &QToolButton::clicked, this, [this] { Q_EMIT newSectionSubmitted(true); });
    connect(m_newSection, &QLineEdit::returnPressed, this, [this] { Q_EMIT newSectionSubmitted(false); });
}

ReportSectionPanel::~ReportSectionPanel() = default;

// Gives the widget to put into a layout in place of `child`. With a case list that is a shield
// holding both versions; without one it is `child` itself, and the caller's layout takes it over.
QWidget *ReportSectionPanel::shielded(QWidget *child, QWidget *readOnlyChild, QWidget *holder)
{
    if (m_caseList)
        return new CaseActionAccessShield(m_caseList, FeatureType::report, child, readOnlyChild, holder);
    // The twin already has a parent but goes into no layout here. Left visible, it would appear at
    // its parent's top left corner along with it.
    readOnlyChild->hide();
    return child;
}

QWidget *ReportSectionPanel::buildHead()
{
    auto *normalHead = new QWidget(this);
    auto *normalRow = new QHBoxLayout(normalHead);
    normalRow->setContentsMargins(12, 4, 8, 4);
    auto *sectionsLabel = new QLabel(u"Sections"_s, normalHead);
    QFont bold = sectionsLabel->font();
    bold.setBold(true);
    sectionsLabel->setFont(bold);
    normalRow->addWidget(sectionsLabel, 1);
    // Chat, export, reorder.
    m_chatToggle->setParent(normalHead);
    normalRow->addWidget(m_chatToggle);
    // Adding the menu to the row also makes it a child of the head, which then owns it.
    if (m_exportMenu)
        normalRow->addWidget(m_exportMenu);
    auto *reorderReadOnly = makeIconButton({.icon = u"swap_vert"_s,
                                            .color = kMyLightTheme.color(kMyLightTheme.disabledGrey),
                                            .objectName = u"reorderReadOnly"_s},
                                           normalHead);
    normalRow->addWidget(shielded(m_reorder, reorderReadOnly, normalHead));
    // Page 0, the normal head.
    m_head->addWidget(normalHead);

    // Page 1, shown while the order is being changed. It isn't shielded.
    auto *reorderHead = new QWidget(this);
    auto *reorderRow = new QHBoxLayout(reorderHead);
    reorderRow->setContentsMargins(12, 4, 8, 4);
    reorderRow->addStretch(1);
    m_reorderCancel->setObjectName(u"reorderCancel"_s);
    m_reorderCancel->setProperty("variant", u"text"_s);
    m_reorderSave->setObjectName(u"reorderSave"_s);
    m_reorderSave->setProperty("variant", u"outlined"_s);
    reorderRow->addWidget(m_reorderCancel);
    reorderRow->addWidget(m_reorderSave);
    m_head->addWidget(reorderHead);

    // Page 2, shown while the order is being saved. It has no buttons, so neither Save nor Cancel
    // can be pressed again from here.
    auto *savingHead = new QWidget(this);
    auto *savingRow = new QHBoxLayout(savingHead);
    savingRow->setContentsMargins(12, 4, 8, 4);
    setForeground(m_savingOrder, kMyLightTheme.color(kMyLightTheme.secondaryText));
    savingRow->addWidget(m_savingOrder, 1, Qt::AlignRight);
    m_head->addWidget(savingHead);
    // A fixed height keeps the list below in the same place whichever page is shown.
    m_head->setFixedHeight(48);
    return m_head;
}

// The new-section input; read access gets a read-only twin.
QWidget *ReportSectionPanel::buildInputArea()
{
    // The input and its button share one row widget, so that the shield can treat them as a single
    // child.
    auto *newSectionRow = new QWidget(this);
    auto *inputRow = new QHBoxLayout(newSectionRow);
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(4);
    m_newSection->setObjectName(u"newSectionInput"_s);
    m_newSection->setPlaceholderText(u"Enter new section header..."_s);
    inputRow->addWidget(m_newSection, 1);
    inputRow->addWidget(m_add);

    auto *readOnlyRow = new QWidget(this);
    auto *readOnlyLayout = new QHBoxLayout(readOnlyRow);
    readOnlyLayout->setContentsMargins(0, 0, 0, 0);
    readOnlyLayout->setSpacing(4);
    auto *readOnlyInput = new QLineEdit(readOnlyRow);
    readOnlyInput->setObjectName(u"newSectionInputReadOnly"_s);
    // Copied from the writing input, whose placeholder therefore has to be set first.
    readOnlyInput->setPlaceholderText(m_newSection->placeholderText());
    readOnlyInput->setReadOnly(true);
    readOnlyLayout->addWidget(readOnlyInput, 1);
    auto *readOnlyAdd = makeIconButton({.icon = u"add_circle"_s,
                                        .color = kMyLightTheme.color(kMyLightTheme.disabledGrey),
                                        .iconSize = 18,
                                        .objectName = u"addSectionReadOnly"_s},
                                       readOnlyRow);
    // The twin's button is disabled as well as grey, and nothing is connected to it.
    readOnlyAdd->setEnabled(false);
    readOnlyLayout->addWidget(readOnlyAdd);

    auto *inputArea = new QWidget(this);
    auto *inputColumn = new QVBoxLayout(inputArea);
    inputColumn->setContentsMargins(12, 8, 8, 0);
    inputColumn->setSpacing(2);
    inputColumn->addWidget(shielded(newSectionRow, readOnlyRow, inputArea));
    m_newSectionError->setObjectName(u"newSectionError"_s);
    m_newSectionError->setWordWrap(true);
    // Room for two wrapped lines and 2 pixels more, so a long message can't take much height from
    // the list. With a line spacing of 16 the limit is 34.
    m_newSectionError->setMaximumHeight(m_newSectionError->fontMetrics().lineSpacing() * 2 + 2);
    setForeground(m_newSectionError, kMyLightTheme.color(kMyLightTheme.error));
    // Hidden until setNewSectionError brings a message; it stands outside the shield, so the
    // access level doesn't affect it.
    m_newSectionError->hide();
    inputColumn->addWidget(m_newSectionError);
    return inputArea;
}

// Can be called again for each new state: the model and setMode compare with what they hold, so an
// unchanged state causes no reset. `headers` is the working order, passed apart from the state's
// own sections.
void ReportSectionPanel::showState(const ReportDetailLoadedState &state, const QList<QString> &headers,
                                   AccessType access)
{
    QList<bool> editable;
    editable.reserve(headers.size());
    // Header i is matched with section i by position. With 5 headers and 4 sections the last
    // header has no section and isn't editable, nor is one whose section is pending. While
    // reordering every flag is false, so the match by position doesn't matter then. Entering or
    // leaving that mode can change the flags, and the model then resets even though the headers
    // are the same.
    for (qsizetype i = 0; i < headers.size(); ++i)
        editable.append(!state.isReordering && i < state.markdownSections.size() &&
                        state.markdownSections.at(i).status != u"pending"_s);
    m_list->sectionModel()->setRows(headers, editable, state.selectedSectionIndex);
    m_list->viewport()->update();
    m_list->setMode(state.isReordering, state.savingSectionOrder, access);
    // The saving flag counts only while reordering; otherwise page 0 shows whatever its value.
    m_head->setCurrentIndex(state.isReordering ? (state.savingSectionOrder ? 2 : 1) : 0);
    // Reordering can't be started while a section is being edited.
    m_reorder->setEnabled(!state.isEditing);
    m_inputArea->setVisible(!state.isReordering);
}

void ReportSectionPanel::setChatEnabled(bool enabled) { m_chatToggle->setEnabled(enabled); }

void ReportSectionPanel::setNewSectionError(const std::optional<QString> &error)
{
    m_newSectionError->setText(error.value_or(QString()));
    // Visibility follows whether there is an error, not whether its text is empty. Passing none
    // also clears the old text, so it can't come back later.
    m_newSectionError->setVisible(error.has_value());
}

} // namespace vesparo
