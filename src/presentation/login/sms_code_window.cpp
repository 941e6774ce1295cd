/*
 * Asks for the SMS code in an overlay dialog and passes it to a callback. open finds a host and
 * shows the window there; both buttons end in closeRoute, which pops the route the window sits in.
 */
#include "presentation/login/sms_code_window.h"

#include "presentation/overlay/overlay_host.h"
#include "utils/my_light_theme.h"
#include "utils/theme_styles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace vesparo {

SmsCodeWindow::SmsCodeWindow(std::function<void(const QString &)> onSubmit, QWidget *parent)
    : AlertDialogFrame(parent)
    , m_onSubmit(std::move(onSubmit))
    , m_field(new QLineEdit(this))
{
    setObjectName(u"SmsCodeWindow"_s);
    const auto &t = kMyLightTheme;
    auto *title = new QLabel(u"SMS code:"_s, this);
    title->setFont(t.dialogTitle());
    setForeground(title, t.color(t.primary));
    title->setAlignment(Qt::AlignCenter);
    setTitle(title);

    m_field->setObjectName(u"smsCodeField"_s);
    m_field->setAccessibleName(u"SMS code"_s);
    m_field->setAlignment(Qt::AlignCenter);
    m_field->setMinimumWidth(260);
    m_field->setFixedHeight(48);
    QFont code = textFont(text_styles::kTitle);
    code.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    m_field->setFont(code);
    setContent(m_field);

    centerButtons();
    m_cancel = addButton(u"Cancel"_s);
    m_submit = addButton(u"Submit"_s, ButtonStyle::Raised);
    m_submit->setMinimumWidth(96);
    connect(m_cancel, &QPushButton::clicked, this, &SmsCodeWindow::closeRoute);
    // The callback runs before the window closes, so the field is read while it surely still
    // exists.
    connect(m_submit, &QPushButton::clicked, this, [this] {
        if (m_onSubmit)
            m_onSubmit(m_field->text());
        closeRoute();
    });
    // Enter goes through the button's click, so both ways of submitting share one path.
    connect(m_field, &QLineEdit::returnPressed, m_submit, &QPushButton::click);
}

SmsCodeWindow::~SmsCodeWindow() = default;

// Tries the context's own host, then the primary one. Without either it returns null, no window is
// created and onSubmit is never called.
OverlayRoute *SmsCodeWindow::open(QWidget *context, std::function<void(const QString &)> onSubmit)
{
    auto *host = context ? OverlayHost::of(context) : nullptr;
    if (!host)
        host = OverlayHost::primary();
    if (!host)
        return nullptr;
    return host->showDialog(new SmsCodeWindow(std::move(onSubmit)), {.dismissible = false});
}

// Does nothing when the window is not inside a route.
void SmsCodeWindow::closeRoute()
{
    if (auto *route = OverlayRoute::of(this))
        route->pop();
}

} // namespace vesparo
