/*
 * Shows a small dialog that asks for a folder name and hands it to a callback, staying open until
 * the callback reports whether the name was taken. Success closes the window; a refusal unlocks it
 * with the name still in place. Text typed but not taken is offered to the drafts store when the
 * window is destroyed, and a new window with the same key asks the store for it.
 * `openCreateFolderWindow` ties this to a documents tree.
 */
#include "presentation/home/content_area/documents/create_folder_window.h"

#include "presentation/home/content_area/documents/documents_tree.h"
#include "presentation/home/drafts/unsaved_drafts.h"
#include "presentation/overlay/overlay_host.h"
#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo {

CreateFolderWindow::CreateFolderWindow(OnCreate onCreate, Kept kept, QWidget *parent)
    : QFrame(parent)
    , m_onCreate(std::move(onCreate))
    , m_kept(std::move(kept))
{
    const auto &t = kMyLightTheme;
    setObjectName(u"CreateFolderWindow"_s);
    setFixedWidth(340);
    // The actions bar repeats the bottom radii because its own background would otherwise paint
    // square corners over the rounded frame.
    setStyleSheet(u"#CreateFolderWindow { background: white; border-radius: 8px; }"
                  "#CreateFolderActions { background: %1; border-bottom-left-radius: 8px;"
                  " border-bottom-right-radius: 8px; }"_s.arg(t.color(t.surfaceTint).name()));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 20, 0, 0);
    column->setSpacing(0);
    auto *title = new QLabel(u"New Folder"_s);
    title->setFont(t.titleLarge());
    setForeground(title, t.color(t.primary));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addSpacing(10);

    auto *field = new QWidget;
    auto *fieldColumn = new QVBoxLayout(field);
    fieldColumn->setContentsMargins(32, 0, 32, 0);
    fieldColumn->setSpacing(2);
    m_name = new QLineEdit;
    m_name->setPlaceholderText(u"Folder Name"_s);
    fieldColumn->addWidget(m_name);
    m_error = new QLabel(u"Required"_s);
    setForeground(m_error, t.color(t.error));
    m_error->hide();
    fieldColumn->addWidget(m_error);
    column->addWidget(field);
    column->addSpacing(10);

    auto *actions = new QWidget;
    actions->setObjectName(u"CreateFolderActions"_s);
    actions->setAttribute(Qt::WA_StyledBackground);
    actions->setFixedHeight(80);
    auto *row = new QHBoxLayout(actions);
    auto button = [&](const QString &text, const QString &iconName) {
        auto *b = new QPushButton(icon(iconName, t.color(t.primary)), text);
        b->setFixedHeight(36);
        b->setMinimumWidth(60 + 40);
        b->setProperty("variant", u"text"_s);
        b->setCursor(Qt::PointingHandCursor);
        return b;
    };
    m_cancel = button(u"Cancel"_s, u"cancel"_s);
    m_create = button(u"Create"_s, u"add"_s);
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addStretch(1);
    row->addWidget(m_create);
    row->addStretch(1);
    column->addWidget(actions);

    connect(m_create, &QPushButton::clicked, this, &CreateFolderWindow::create);
    connect(m_name, &QLineEdit::returnPressed, this, &CreateFolderWindow::create);
    connect(m_cancel, &QPushButton::clicked, this, &CreateFolderWindow::close);
    if (m_kept.drafts) {
        if (const auto name = m_kept.drafts->takeText(m_kept.key))
            m_name->setText(*name);
    }
}

CreateFolderWindow::~CreateFolderWindow()
{
    // Runs however the window was closed. The name field is a child widget, deleted only by the
    // base destructor, so its text can still be read here.
    if (m_kept.drafts && !m_taken)
        m_kept.drafts->keepTextAtSignOut(m_kept.key, m_name->text());
}

CreateFolderWindow *CreateFolderWindow::open(QWidget *context, OnCreate onCreate, Kept kept)
{
    // Looked up before the window is created, so that without a host no parentless window is left
    // behind; the caller gets null.
    auto *host = OverlayHost::of(context);
    if (!host)
        return nullptr;
    auto *window = new CreateFolderWindow(std::move(onCreate), std::move(kept));
    host->showDialog(window);
    return window;
}

void CreateFolderWindow::create()
{
    // Disabling Create does not cover Return in the name field, so this check is what stops a
    // second request.
    if (m_waiting)
        return;
    // "  Taxes " is sent as "Taxes", and a name of spaces alone counts as missing.
    const auto name = m_name->text().trimmed();
    if (name.isEmpty()) {
        m_error->show();
        return;
    }
    m_error->hide();
    if (!m_onCreate) {
        close();
        return;
    }
    // Must come before the call: a callback that answered at once would otherwise have its
    // unlocking undone.
    setWaiting(true);
    // The window can be closed while the answer is pending; the weak pointer then lets a late
    // answer pass without effect.
    m_onCreate(name, [self = QPointer(this)](bool taken) {
        if (!self)
            return;
        if (!taken) {
            // Said by the screen's error; the name stays to be sent again.
            self->setWaiting(false);
            return;
        }
        // Set before closing because the destructor reads it to decide whether the name is still a
        // draft.
        self->m_taken = true;
        self->close();
    });
}

void CreateFolderWindow::setWaiting(bool waiting)
{
    m_waiting = waiting;
    m_create->setEnabled(!waiting);
    m_name->setReadOnly(waiting);
}

void CreateFolderWindow::close()
{
    // Closing means popping the overlay route that holds the window; outside a route this does
    // nothing.
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

CreateFolderWindow *openCreateFolderWindow(QWidget *context, DocumentsTree *tree)
{
    if (!tree)
        return nullptr;
    // The draft key includes the folder key as it is at opening, so names left in different
    // folders are kept apart.
    return CreateFolderWindow::open(
        context,
        [tree = QPointer(tree)](const QString &name, CreateFolderWindow::Answered answered) {
            if (tree)
                tree->sendAnswered(documents::CreateFoldersEvent{.names = {name}}, std::move(answered));
        },
        {tree->drafts(), u"newFolder/"_s + tree->folderKey()});
}

} // namespace vesparo
