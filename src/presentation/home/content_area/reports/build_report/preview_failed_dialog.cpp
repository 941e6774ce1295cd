/*
 * Builds the notice shown when a preview could not be generated: an error mark over a heading, a
 * centred text and a single OK button, handed to the base frame as title, content and button. Its
 * click handler does nothing but run the callback given at construction. PreviewPage passes one
 * that pops the overlay route and then calls its own back callback.
 */
#include "presentation/home/content_area/reports/build_report/preview_failed_dialog.h"

#include "utils/material_icons.h"
#include "utils/my_light_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace vesparo::build_report {

PreviewFailedDialog::PreviewFailedDialog(std::function<void()> onOk, QWidget *parent)
    : AlertDialogFrame(parent)
    , m_ok(nullptr)
{
    setObjectName(u"previewFailedDialog"_s);
    setFixedWidth(300);
    auto *title = new QWidget(this);
    auto *titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    auto *mark = new QLabel(title);
    mark->setPixmap(icon(u"error", kMyLightTheme.color(kMyLightTheme.error)).pixmap(36, 36));
    titleColumn->addWidget(mark, 0, Qt::AlignCenter);
    auto *heading = new QLabel(u"Preview Generation Failed"_s, title);
    heading->setFont(kMyLightTheme.titleMedium());
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    titleColumn->addWidget(heading);
    setTitle(title);
    auto *text = new QLabel(
        u"There was an error generating the preview. Please try again with different instructions."_s, this);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    setContent(text);
    m_ok = addButton(u"OK"_s, ButtonStyle::Raised);
    m_ok->setFixedWidth(80);
    centerButtons();
    // The connection owns the callback from here on. Calling an empty std::function would throw,
    // so OK without a callback does nothing here.
    connect(m_ok, &QPushButton::clicked, this, [onOk = std::move(onOk)] {
        if (onOk)
            onOk();
    });
}

PreviewFailedDialog::~PreviewFailedDialog() = default;

} // namespace vesparo::build_report
