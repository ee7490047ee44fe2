#include "widgets/onboarding/tracking_catalog_card.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "widgets/onboarding/plan_card_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TrackingCatalogCard::TrackingCatalogCard(QList<TrackingCatalogEntry> catalog,
                                         std::optional<QString> requestingKey,
                                         QSet<QString> requestedKeys,
                                         std::function<void(const QString&)> onRequest,
                                         QWidget* parent)
    : QWidget(parent)
    , m_requesting(std::move(requestingKey))
    , m_requested(std::move(requestedKeys))
    , m_onRequest(std::move(onRequest))
{
    setObjectName(QStringLiteral("tracking-catalog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (catalog.isEmpty()) {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(0);
        return;
    }
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(planCardText(QStringLiteral("What else should I watch?"),
                                   TextStyles::cardHeading, &AppTheme::txtPrimary));
    column->addWidget(planCardText(
        QStringLiteral("Anything else you already use that is worth keeping an eye on."),
        TextStyles::cardText, &AppTheme::txtSecondary));
    for (int i = 0; i < catalog.size(); ++i) {
        if (i > 0) {
            column->addWidget(new ElegantDivider);
        }
        column->addWidget(buildRow(catalog.at(i)));
    }
    auto* card = new ElegantCard(inner);
    card->setAccessibleName(QStringLiteral("What else should I watch?"));
    layout->addWidget(card);
}

QString TrackingCatalogCard::requestedLabel(const TrackingCatalogEntry& entry)
{
    return entry.isFde() ? QStringLiteral("On it") : QStringLiteral("Requested");
}

QString TrackingCatalogCard::buttonLabel(const TrackingCatalogEntry& entry)
{
    return entry.isFde() ? QStringLiteral("Set this up for me") : QStringLiteral("Connect");
}

QWidget* TrackingCatalogCard::buildRow(const TrackingCatalogEntry& entry)
{
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("tracking-catalog-row"));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(planCardText(entry.title, TextStyles::rowTitle, &AppTheme::txtPrimary));
    if (!entry.line.isEmpty()) {
        column->addWidget(planCardText(entry.line, TextStyles::note, &AppTheme::txtSecondary));
    }
    row->addWidget(texts, 1);
    if (m_requested.contains(entry.key)) {
        auto* chip = new ElegantToneChip(requestedLabel(entry), ElegantTone::success);
        chip->setObjectName(QStringLiteral("tracking-catalog-requested"));
        row->addWidget(chip, 0, Qt::AlignVCenter);
        return line;
    }
    if (m_requesting == entry.key) {
        auto* spinner = new IndeterminateSpinner(16, 2);
        spinner->setAccessibleName(QStringLiteral("Sending"));
        row->addWidget(spinner, 0, Qt::AlignVCenter);
        return line;
    }
    auto* button = PrimaryButton::topBar(buttonLabel(entry), {});
    button->setObjectName(QStringLiteral("tracking-catalog-button"));
    button->setAccessibleName(buttonLabel(entry) + QStringLiteral(": ") + entry.title);
    if (!m_requesting) {
        const QString key = entry.key;
        button->setOnPressed([this, key] {
            if (m_onRequest) {
                m_onRequest(key);
            }
        });
    }
    row->addWidget(button, 0, Qt::AlignVCenter);
    return line;
}
