#include "theme/ui/elegant/setup_walkthrough/surface_meta_line.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"

SurfaceMetaLine::SurfaceMetaLine(const QStringList& items, QWidget* parent)
    : StyledTextLabel(QString(), AppTheme::labelSmall, LabelStyles::muted, parent)
{
    setObjectName(QStringLiteral("SurfaceMetaLine"));
    setItems(items);
}

void SurfaceMetaLine::setItems(const QStringList& items)
{
    const QString text = joined(items);
    setText(text);
    setHidden(text.isEmpty());
}

QString SurfaceMetaLine::joined(const QStringList& items)
{
    QStringList kept;
    for (const QString& item : items) {
        if (!item.trimmed().isEmpty()) {
            kept.append(item);
        }
    }
    return kept.join(QStringLiteral("  ·  "));
}
