#include "widgets/proposals/update_badge.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>

namespace {

constexpr double kIconSize = 16;

} // namespace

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
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new LineIconView(AppIcons::info, kIconSize, [](const QWidget*) {
        return AppTheme::color(AppTheme::infoBlue);
    });
    // Lines the icon up with the first line of the text (14 px at line height 1.4).
    icon->setTopPadding((TextStyles::labelEmphasis.lineHeight() - kIconSize) / 2);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(new StyledTextLabel(m_text, TextStyles::labelEmphasis,
                                       [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
                   1);
    setAccessibleName(m_text);
}
