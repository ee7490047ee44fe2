#include "widgets/chat/snapshot_module_section.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "utils/screen_snapshot_labels.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SnapshotModuleSection::SnapshotModuleSection(ScreenSnapshotModule module, QWidget* parent)
    : QWidget(parent)
    , m_module(std::move(module))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    const qint64 count = m_module.itemCount();
    const QString title = m_module.title() + QStringLiteral("  ·  ") + QString::number(count) +
                          (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    column->addWidget(new StyledTextLabel(title, AppTheme::labelMedium.withWeight(700),
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); }));

    QStringList lines;
    if (m_module.summary() && !m_module.summary()->trimmed().isEmpty()) {
        lines.append(*m_module.summary());
    }
    const QStringList preview = ScreenSnapshotLabels::previewLines(m_module);
    for (qsizetype i = 0; i < preview.size(); ++i) {
        auto* bullet = new ElegantBulletRow(preview.at(i));
        if (i >= kShown) {
            bullet->hide();
            m_hidden.append(bullet);
        }
        m_rows.append(bullet);
    }
    for (const QString& line : lines) {
        auto* bullet = new ElegantBulletRow(line);
        m_rows.prepend(bullet);
    }
    for (ElegantBulletRow* bullet : m_rows) {
        column->addWidget(bullet);
    }
    if (m_hidden.isEmpty()) {
        return;
    }
    m_toggle = new InkTapSurface;
    m_toggle->setRadius(CornerRadii::all(4));
    auto* row = new QHBoxLayout(m_toggle);
    row->setSpacing(4);
    m_toggle->setPadding({2, 2, 6, 2});
    auto* chevron = new LineIconView(AppIcons::chevronDown, 14, [](const QWidget* w) {
        return AppTheme::txtSecondary(w);
    });
    m_toggleChevron = chevron;
    row->addWidget(chevron);
    m_toggleLabel = new StyledTextLabel(
        ScreenSnapshotLabels::expandToggleLabel(m_hidden.size(), false), AppTheme::caption,
        [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_toggleLabel->setWordWrap(false);
    row->addWidget(m_toggleLabel);
    row->addStretch(1);
    m_toggle->setAccessibleName(m_toggleLabel->text());
    m_toggle->setOnTap([this] { setExpanded(!m_expanded); });
    column->addWidget(m_toggle, 0, Qt::AlignLeft);
}

void SnapshotModuleSection::setExpanded(bool expanded)
{
    if (!m_toggle || expanded == m_expanded) {
        return;
    }
    m_expanded = expanded;
    for (ElegantBulletRow* bullet : m_hidden) {
        bullet->setVisible(expanded);
    }
    const QString label = ScreenSnapshotLabels::expandToggleLabel(m_hidden.size(), expanded);
    m_toggleLabel->setText(label);
    m_toggle->setAccessibleName(label);
    static_cast<LineIconView*>(m_toggleChevron)
        ->setIcon(expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
}

QStringList SnapshotModuleSection::shownLines() const
{
    QStringList shown;
    for (ElegantBulletRow* bullet : m_rows) {
        if (!bullet->isHidden()) {
            shown.append(bullet->textLabel()->text());
        }
    }
    return shown;
}
