#include "pages/contact/contact_form_content.h"

#include "config/brand_config.h"
#include "pages/auth/auth_form_parts.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The red-tinted box of a failed submission.
class ErrorBox final : public QWidget {
public:
    ErrorBox() = default;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).statusDanger, 0.1));
        const double r = ZoomScope::px(this, 8);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

// The thin line either side of the "SEND VIA" caption.
class DividerLine final : public QWidget {
public:
    DividerLine()
    {
        setObjectName(QStringLiteral("contactDividerLine"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), AppTheme::dividerClr(this));
    }
};

} // namespace

bool ContactFormContent::isLikelyEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && pattern.match(trimmed).hasMatch();
}

ContactFormContent::ContactFormContent(Environment environment, std::function<void()> onSent,
                                       QWidget* parent)
    : QWidget(parent)
    , m_controller(environment.controller ? std::move(environment.controller)
                                          : std::make_unique<ContactFormController>())
    , m_openExternal(std::move(environment.openExternal))
    , m_onSent(std::move(onSent))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ZoomScope::pxi(this, 16));

    m_email = AuthFormParts::field(QStringLiteral("Email"), false,
                                   [this](const QString&) { refreshButtons(); });
    m_email->setHelperText(QStringLiteral("We'll reach out here"));
    m_email->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
    AuthFormParts::setLeadingIcon(m_email, AppIcons::mail);
    m_name = AuthFormParts::field(QStringLiteral("Name (optional)"), false, {});
    AuthFormParts::setLeadingIcon(m_name, AppIcons::user);
    m_phone = AuthFormParts::field(QStringLiteral("Phone (optional)"), false, {});
    m_phone->setKeyboardType(ElegantTextField::KeyboardType::phone);
    AuthFormParts::setLeadingIcon(m_phone, AppIcons::smartphone);
    m_message = new ElegantTextField;
    m_message->setLabelText(QStringLiteral("What's on your mind? (optional)"));
    m_message->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_message->setMinLines(4);
    m_message->setMaxLines(6);
    for (QWidget* field : {m_email, m_name, m_phone, m_message}) {
        column->addWidget(field);
    }

    if (const std::optional<User>& user = environment.user) {
        if (!user->email().isEmpty()) {
            m_email->setText(user->email());
        }
        if (user->name() && !user->name()->isEmpty()) {
            m_name->setText(*user->name());
        }
        if (user->phone() && !user->phone()->isEmpty()) {
            m_phone->setText(*user->phone());
        }
    }

    m_errorBox = new ErrorBox;
    auto* errorRow = new QHBoxLayout(m_errorBox);
    errorRow->setContentsMargins(ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 10),
                                 ZoomScope::pxi(this, 12), ZoomScope::pxi(this, 10));
    errorRow->setSpacing(ZoomScope::pxi(this, 8));
    auto* errorIcon = new LineIconView(AppIcons::circleExclamationPoint, 18, [](const QWidget* w) {
        return AppTheme::tokens(w).statusDanger;
    });
    errorIcon->setObjectName(QStringLiteral("contactErrorIcon"));
    errorRow->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorLabel = new StyledTextLabel({}, AppTheme::labelMedium, [](const QWidget* w) {
        return AppTheme::tokens(w).statusDanger;
    });
    errorRow->addWidget(m_errorLabel, 1);
    m_errorBox->hide();
    column->addWidget(m_errorBox);

    auto* divider = new QHBoxLayout;
    divider->setSpacing(ZoomScope::pxi(this, 12));
    divider->addWidget(new DividerLine, 1, Qt::AlignVCenter);
    auto* sendVia = new StyledTextLabel(QStringLiteral("SEND VIA"), AppTheme::overline,
                                        [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    sendVia->setObjectName(QStringLiteral("contactSendVia"));
    divider->addWidget(sendVia, 0, Qt::AlignVCenter);
    divider->addWidget(new DividerLine, 1, Qt::AlignVCenter);
    column->addLayout(divider);
    m_buttons = new QWidget;
    m_buttonRow = new QBoxLayout(QBoxLayout::LeftToRight, m_buttons);
    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(ZoomScope::pxi(this, 12));
    m_whatsApp = new CleanButton(QStringLiteral("WhatsApp"), CleanButtonVariant::outline);
    m_whatsApp->setAssetIcon(QStringLiteral("assets/icons/whatsapp.svg"));
    m_whatsApp->setAccessibleName(QStringLiteral("Send via WhatsApp"));
    m_whatsApp->setFixedHeight(ZoomScope::pxi(this, 48));
    // Half the row side by side, the whole width when stacked, as Submit.
    m_whatsApp->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_submit = new PrimaryButton(QStringLiteral("Submit"));
    m_submit->setAppIcon(AppIcons::send);
    m_submit->setHeight(48);
    m_submit->setWidth(PrimaryButton::kFill);
    m_submit->setAccessibleName(QStringLiteral("Submit"));
    // While a submission runs the button shows this in place of its label.
    m_submitting = new IndeterminateSpinner(18, 2, m_submit);
    m_submitting->setObjectName(QStringLiteral("contactSubmitting"));
    m_submitting->setAccessibleName(QStringLiteral("Submitting"));
    // Drawn over the disabled button's muted fill.
    m_submitting->setColorSource([](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_submitting->hide();
    m_buttonRow->addWidget(m_whatsApp, 1);
    m_buttonRow->addWidget(m_submit, 1);
    column->addWidget(m_buttons);
    connect(m_controller.get(), &ContactFormController::changed, this,
            &ContactFormContent::refreshButtons);
    connect(m_controller.get(), &ContactFormController::submitted, this, [this] {
        if (ContextUtils::isStillShown(this)) {
            showSuccess(this, QStringLiteral("Thanks — we'll get back to you shortly"));
            if (m_onSent) {
                m_onSent();
            }
        }
    });
    connect(m_controller.get(), &ContactFormController::submitFailed, this,
            [this](const QString& text) { setError(text); });
    refreshButtons();
}

void ContactFormContent::refreshButtons()
{
    const bool submitting = m_controller->isSubmitting();
    const bool ready = isLikelyEmail(m_email->text()) && !submitting;
    if (ready) {
        m_submit->setOnPressed([this] { submit(); });
        m_whatsApp->setOnPressed([this] { sendWhatsApp(); });
    } else {
        m_submit->setOnPressed({});
        m_whatsApp->setOnPressed({});
    }
    m_submit->setText(submitting ? QString() : QStringLiteral("Submit"));
    m_submit->setAppIcon(submitting ? std::nullopt : std::optional<AppIcon>(AppIcons::send));
    m_submit->setAccessibleName(submitting ? QStringLiteral("Submitting")
                                           : QStringLiteral("Submit"));
    m_submitting->setVisible(submitting);
    placeSubmitting();
}

void ContactFormContent::placeSubmitting()
{
    const QSize size = m_submitting->sizeHint();
    m_submitting->setGeometry(QRect(
        QPoint((m_submit->width() - size.width()) / 2, (m_submit->height() - size.height()) / 2),
        size));
}

bool ContactFormContent::buttonsStacked() const
{
    return m_buttonRow->direction() == QBoxLayout::TopToBottom;
}

void ContactFormContent::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Under 340 logical pixels the two buttons stand one above the other, each the full width.
    const bool narrow = width() < ZoomScope::px(this, 340);
    const QBoxLayout::Direction direction =
        narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_buttonRow->direction() != direction) {
        m_buttonRow->setDirection(direction);
    }
    placeSubmitting();
}

void ContactFormContent::setError(const QString& text)
{
    m_errorText = text;
    m_errorLabel->setText(text);
    m_errorBox->setVisible(!text.isEmpty());
}

void ContactFormContent::submit()
{
    if (!isLikelyEmail(m_email->text())) {
        setError(QStringLiteral("Please enter a valid email"));
        return;
    }
    setError({});
    AsyncErrors::detach(
        m_controller->submit(m_email->text(), m_message->text(), m_name->text(), m_phone->text()));
}

void ContactFormContent::sendWhatsApp()
{
    QStringList lines;
    const QString name = m_name->text().trimmed();
    const QString email = m_email->text().trimmed();
    const QString message = m_message->text().trimmed();
    if (!name.isEmpty()) {
        lines.append(QStringLiteral("From: ") + name);
    }
    if (!email.isEmpty()) {
        lines.append(QStringLiteral("Email: ") + email);
    }
    if (!message.isEmpty()) {
        lines.append(message);
    }
    QString number = BrandConfig::supportWhatsAppNumber();
    number.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    QUrl url(QStringLiteral("https://wa.me/") + number);
    url.setQuery(QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(
                                               lines.join(QStringLiteral("\n\n")))),
                 QUrl::StrictMode);
    if (!m_openExternal || !m_openExternal(url)) {
        showError(this, QStringLiteral("Could not open WhatsApp"));
    }
}
