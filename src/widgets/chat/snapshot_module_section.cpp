#include "widgets/chat/snapshot_module_section.h"

#include "models/screen_snapshot_labels.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

} // namespace

QString SnapshotModuleSection::countText(qint64 itemCount)
{
    return QStringLiteral("  ·  ") + QString::number(itemCount) +
           (itemCount == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
}

SnapshotModuleSection::SnapshotModuleSection(ScreenSnapshotModule module, QWidget* parent)
    : QWidget(parent)
    , m_module(std::move(module))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(0);
    m_title = new StyledTextLabel(m_module.title(), TextStyles::compactText.withWeight(700),
                                  [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_title->setWordWrap(false);
    m_count = new StyledTextLabel(countText(m_module.itemCount()), TextStyles::caption, secondary);
    m_count->setWordWrap(false);
    heading->addWidget(m_title, 0, Qt::AlignBaseline);
    heading->addWidget(m_count, 0, Qt::AlignBaseline);
    heading->addStretch(1);
    column->addLayout(heading);

    if (m_module.summary() && !m_module.summary()->trimmed().isEmpty()) {
        m_rows.append(bullet(*m_module.summary()));
        column->addWidget(m_rows.last());
    }
    const QStringList titles = ScreenSnapshotLabels::previewLines(m_module);
    for (qsizetype i = 0; i < titles.size() && i < kShown; ++i) {
        m_rows.append(bullet(titles.at(i)));
        column->addWidget(m_rows.last());
    }
    if (titles.size() <= kShown) {
        return;
    }

    // The expand toggle: a small chevron and "Show N more" / "Hide N more".
    m_toggle = new InkTapSurface;
    m_toggle->setRadius(CornerRadii::all(4));
    auto* row = new QHBoxLayout(m_toggle);
    row->setSpacing(4);
    m_toggle->setPadding({2, 2, 6, 2});
    m_toggleChevron = new LineIconView(AppIcons::chevronDown, 14, secondary);
    row->addWidget(m_toggleChevron);
    m_toggleLabel = new StyledTextLabel(QString(), AppTheme::caption, secondary);
    m_toggleLabel->setWordWrap(false);
    row->addWidget(m_toggleLabel);
    row->addStretch(1);
    m_toggle->setOnTap([this] { setExpanded(!m_expanded); });
    column->addWidget(m_toggle, 0, Qt::AlignLeft);

    for (qsizetype i = kShown; i < titles.size(); ++i) {
        ElegantBulletRow* hidden = bullet(titles.at(i));
        hidden->hide();
        m_hidden.append(hidden);
        m_rows.append(hidden);
        column->addWidget(hidden);
    }
    updateToggle();
}

ElegantBulletRow* SnapshotModuleSection::bullet(const QString& text) const
{
    auto* row = new ElegantBulletRow(text);
    row->textLabel()->setTextStyle(TextStyles::caption.withSize(12.5));
    return row;
}

void SnapshotModuleSection::setExpanded(bool expanded)
{
    if (!m_toggle || expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    for (ElegantBulletRow* hidden : m_hidden) {
        hidden->setVisible(expanded);
    }
    updateToggle();
}

void SnapshotModuleSection::updateToggle()
{
    const QString label = ScreenSnapshotLabels::expandToggleLabel(int(m_hidden.size()), m_expanded);
    m_toggleLabel->setText(label);
    m_toggle->setAccessibleName(label);
    m_toggleChevron->setIcon(m_expanded ? AppIcons::chevronUp : AppIcons::chevronDown, secondary);
}

QString SnapshotModuleSection::expandToggleText() const
{
    return m_toggleLabel ? m_toggleLabel->text() : QString();
}

QString SnapshotModuleSection::headingText() const
{
    return m_title->text() + m_count->text();
}

QStringList SnapshotModuleSection::shownLines() const
{
    QStringList shown;
    for (ElegantBulletRow* row : m_rows) {
        if (!row->isHidden()) {
            shown.append(row->textLabel()->text());
        }
    }
    return shown;
}
