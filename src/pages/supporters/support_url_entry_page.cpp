#include "pages/supporters/support_url_entry_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "theme/app_theme.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QTimer>
#include <QVBoxLayout>

SupportUrlEntryPage::SupportUrlEntryPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(m_env.controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("SupportUrlEntryPage"));
    auto* layout = SupporterParts::column(this);
    layout->addWidget(
        new PageTopBar({.title = QStringLiteral("Support someone"), .showBack = true}));

    auto* content = new QWidget;
    content->setMaximumWidth(520);
    auto* column = SupporterParts::column(content, 12);
    column->setContentsMargins(24, 32, 24, 32);
    column->addWidget(SupporterParts::text(QStringLiteral("Paste the link they sent you."),
                                           TextStyles::headlineMedium));
    column->addWidget(SupporterParts::text(
        QStringLiteral("The person you want to support shared a link with you. Paste it here "
                       "and we will take you to their page."),
        TextStyles::bodyMedium, AppTheme::txtSecondary));
    column->addSpacing(8);

    auto* card = new ElegantCard;
    auto* cardColumn = new QWidget;
    auto* inCard = SupporterParts::column(cardColumn, 8);
    inCard->setContentsMargins(16, 16, 16, 16);
    inCard->addWidget(SupporterParts::text(QStringLiteral("Support link"), TextStyles::rowTitle));
    m_field = new ElegantTextField;
    m_field->setObjectName(QStringLiteral("supportLinkField"));
    m_field->setAccessibleName(QStringLiteral("Support link"));
    m_field->setHintText(m_env.webHost + QStringLiteral("/support/…"));
    m_field->setTextInputAction(ElegantTextField::InputAction::send);
    m_field->setAutofocus(true);
    inCard->addWidget(m_field);
    m_error = new StyledTextLabel(QString(), TextStyles::bodySmall, [](const QWidget*) {
        return QColor::fromRgba(SupporterColours::kRed);
    });
    m_error->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("supportLinkError"));
    inCard->addWidget(m_error);
    card->setChild(cardColumn);
    column->addWidget(card);

    m_continue = new PrimaryButton(QStringLiteral("Continue"), [this] { submit(); });
    m_continue->setWidth(PrimaryButton::kFill);
    m_continue->setObjectName(QStringLiteral("supportContinue"));
    column->addWidget(m_continue);
    column->addStretch(1);

    auto* centred = new QWidget;
    auto* row = new QHBoxLayout(centred);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(content, 100);
    row->addStretch(1);
    layout->addWidget(SupporterParts::scrolling(centred), 1);

    connect(m_field, &ElegantTextField::textEdited, this, [this] { m_controller->clearError(); });
    connect(m_field, &ElegantTextField::submitted, this, [this] { submit(); });
    connect(m_controller, &SupportEntryController::changed, this, &SupportUrlEntryPage::refresh);
    connect(m_controller, &SupportEntryController::cardFound, this, [this](const QString& id) {
        if (m_env.push) {
            m_env.push(QStringLiteral("/support-join/") + id);
        }
    });
    refresh();
}

SupportUrlEntryPage::~SupportUrlEntryPage() = default;

QString SupportUrlEntryPage::errorText() const
{
    return m_error->text();
}

void SupportUrlEntryPage::refresh()
{
    const std::optional<QString>& error = m_controller->error();
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    const bool busy = m_controller->isBusy();
    m_continue->setText(busy ? QStringLiteral("Looking up…") : QStringLiteral("Continue"));
    m_continue->setAccessibleName(m_continue->text());
    m_continue->setOnPressed(busy ? std::function<void()>() : [this] { submit(); });
}

void SupportUrlEntryPage::submit()
{
    AsyncErrors::detach(m_controller->submit(m_field->text()));
}
