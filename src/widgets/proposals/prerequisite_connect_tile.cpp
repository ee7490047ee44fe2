#include "widgets/proposals/prerequisite_connect_tile.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kTileIconSize = 16;
constexpr AppIcon kPlugIcon = AppIcons::link;

QColor infoBlue(const QWidget* context)
{
    return AppTheme::tokens(context).toneInfo;
}

} // namespace

PrerequisiteConnectTile::PrerequisiteConnectTile(const QString& text, Phase phase,
                                                 std::function<void()> onTap, QWidget* parent)
    : InkTapSurface(parent)
    , m_phase(phase)
{
    setObjectName(QStringLiteral("prerequisiteConnectTile"));
    setRadius(CornerRadii::all(kRadius));
    auto* row = new QHBoxLayout(this);
    row->setSpacing(10);
    setPadding(QMarginsF(14, 12, 14, 12));
    switch (phase) {
    case Phase::connecting: {
        auto* ring = new CircularLoader(kTileIconSize, 2, infoBlue(nullptr), 1200);
        ring->setColorSource(&infoBlue);
        ring->setObjectName(QStringLiteral("prerequisiteConnectProgress"));
        row->addWidget(ring, 0, Qt::AlignVCenter);
        break;
    }
    case Phase::connected:
        row->addWidget(new LineIconView(AppIcons::checkCircle, kTileIconSize, &infoBlue), 0,
                       Qt::AlignVCenter);
        break;
    case Phase::idle:
        row->addWidget(new LineIconView(kPlugIcon, kTileIconSize, &infoBlue), 0, Qt::AlignVCenter);
        break;
    }
    m_text = new StyledTextLabel(text, TextStyles::rowTitle, LabelStyles::primary);
    m_text->setObjectName(QStringLiteral("prerequisiteConnectText"));
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    if (phase == Phase::idle) {
        auto* arrow = new LineIconView(AppIcons::arrowRight, kTileIconSize, &infoBlue);
        arrow->setObjectName(QStringLiteral("prerequisiteConnectArrow"));
        m_arrow = arrow;
        row->addWidget(arrow, 0, Qt::AlignVCenter);
        setOnTap([action = std::move(onTap)] {
            // Copy first: the action may delete this tile.
            if (const auto run = action) {
                run();
            }
        });
    }
    setAccessibleName(text);
    setAccessibleDescription(phase == Phase::connecting  ? QStringLiteral("Connecting")
                             : phase == Phase::connected ? QStringLiteral("Connected")
                                                         : QString());
}

QString PrerequisiteConnectTile::text() const
{
    return m_text->text();
}

void PrerequisiteConnectTile::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    const QColor blue = AppTheme::tokens(this).toneInfo;
    painter.fillPath(outline, AppTheme::withOpacity(blue, kFillOpacity));
    const double width = ZoomScope::px(this, 1);
    painter.strokePath(outline, QPen(AppTheme::withOpacity(blue, kBorderOpacity), width));
}
