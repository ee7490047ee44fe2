#include "widgets/proposals/update_badge.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/proposals/proposal_card_support.h"

#include <QHBoxLayout>

QString UpdateBadge::textFor(const std::optional<QString>& existingName, const Wording& wording)
{
    const QString name = existingName.value_or(QString()).trimmed();
    const QString tail = QStringLiteral(" already \u2014 I'll %1 it in place.").arg(wording.verb);
    if (name.isEmpty()) {
        return QStringLiteral("I found this ") + wording.noun + tail;
    }
    return QStringLiteral("I found \"") + name + QLatin1Char('"') + tail;
}

UpdateBadge::UpdateBadge(const std::optional<QString>& existingName, Wording wording,
                         QWidget* parent)
    : QWidget(parent)
    , m_text(textFor(existingName, wording))
{
    setLayout(ProposalCardSupport::iconBesideText(
        AppIcons::info, [](const QWidget* w) { return AppTheme::tokens(w).toneInfo; },
        new StyledTextLabel(m_text, TextStyles::labelEmphasis,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); })));
    setAccessibleName(m_text);
}
