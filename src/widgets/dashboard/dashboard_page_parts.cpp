#include "widgets/dashboard/dashboard_page_parts.h"

#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/motion.h"
#include "theme/text_style.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace DashboardPageParts {

namespace {

StyledTextLabel* centred(const QString& text, const TextStyle& style,
                         std::function<QColor(const QWidget*)> colour)
{
    auto* label = new StyledTextLabel(text, style, std::move(colour));
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A wrapped, centred paragraph at most `maxWidth` logical pixels wide: in a row between two
// stretches, so that the column above asks it for its height at the width it really gets.
QWidget* narrowParagraph(StyledTextLabel* label, double maxWidth)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    label->setMaximumWidth(ZoomScope::pxi(row, maxWidth));
    layout->addWidget(label, 100);
    layout->addStretch(1);
    return row;
}

class Badge final : public QWidget {
public:
    Badge() { setFixedSize(ZoomScope::pxi(this, 56), ZoomScope::pxi(this, 56)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::accentBgTint(this, HomeTileColours::dragAccent()));
        p.drawEllipse(rect());
        const double s = ZoomScope::px(this, 26);
        AppIcons::paint(p, QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s),
                        AppIcons::stars, AppTheme::accentText(this, HomeTileColours::dragAccent()));
    }
};

} // namespace

QWidget* compilingView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->addStretch(1);
    auto* spinner = new IndeterminateSpinner(20, 2);
    spinner->setColorSource([](const QWidget* w) { return AppTheme::txtTertiary(w); });
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addSpacing(ZoomScope::pxi(view, 16));
    layout->addWidget(centred(QStringLiteral("Compiling insights"),
                              TextStyles::labelLarge.withSpacing(0),
                              [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    layout->addSpacing(ZoomScope::pxi(view, 4));
    layout->addWidget(centred(QStringLiteral("Reading your streams, drafting your day"),
                              TextStyles::menuLabel,
                              [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    layout->addStretch(2);
    view->setAccessibleName(QStringLiteral("Compiling insights"));
    return view;
}

QWidget* errorView(StyledTextLabel*& text)
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(ZoomScope::pxi(view, 48), 0, ZoomScope::pxi(view, 48), 0);
    layout->addStretch(1);
    layout->addWidget(new LineIconView(AppIcons::circleExclamationPoint, 32,
                                       [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
                      0, Qt::AlignHCenter);
    layout->addSpacing(ZoomScope::pxi(view, 12));
    text = centred(QString(), TextStyles::reportText.withSize(15),
                   [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    layout->addWidget(narrowParagraph(text, 520));
    layout->addStretch(2);
    return view;
}

QWidget* emptyView()
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(ZoomScope::pxi(view, 48), 0, ZoomScope::pxi(view, 48), 0);
    layout->addStretch(1);
    layout->addWidget(new Badge, 0, Qt::AlignHCenter);
    layout->addSpacing(ZoomScope::pxi(view, 16));
    layout->addWidget(centred(QStringLiteral("Quiet for now"),
                              TextStyles::sheetHeading.withSize(18).withWeight(500),
                              [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    layout->addSpacing(ZoomScope::pxi(view, 6));
    auto* follow = centred(QStringLiteral("I'll surface things here as I learn what to track. Tell "
                                          "me what's on your plate to get started."),
                           TextStyles::menuLabel.withHeight(1.5),
                           [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    layout->addWidget(narrowParagraph(follow, 420));
    layout->addStretch(2);
    view->setAccessibleName(QStringLiteral("Quiet for now"));
    return view;
}

AppIcon iconFor(DashboardViewMode mode)
{
    switch (mode) {
    case DashboardViewMode::grid:
        return AppIcons::layoutGrid;
    case DashboardViewMode::list:
        return AppIcons::list;
    case DashboardViewMode::briefing:
        break;
    }
    return AppIcons::fileText;
}

QString switchTip(DashboardViewMode current)
{
    return QStringLiteral("Switch to ") +
           DashboardViewModes::title(DashboardViewModes::next(current)) + QStringLiteral(" view");
}

RefreshButton::RefreshButton(bool busy, std::function<void()> onPressed)
    : TopBarIconButton(AppIcons::refreshCw, QStringLiteral("Refresh dashboard"),
                       std::move(onPressed))
{
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(360.0);
    m_spin.setLoopCount(-1);
    QObject::connect(&m_spin, &QVariantAnimation::valueChanged, this, [this] { update(); });
    setBusy(busy);
}

void RefreshButton::setBusy(bool busy)
{
    setEnabled(!busy);
    setToolTip(busy ? QStringLiteral("Refreshing…") : QStringLiteral("Refresh dashboard"));
    if (busy) {
        Motion::repeat(&m_spin, kTurnMs);
    } else {
        m_spin.stop();
    }
    update();
}

void RefreshButton::paintEvent(QPaintEvent* event)
{
    if (!isSpinning()) {
        TopBarIconButton::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(kDisabledOpacity);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(m_spin.currentValue().toDouble());
    const double s = ZoomScope::px(this, kIconSize);
    AppIcons::paint(p, QRectF(-s / 2, -s / 2, s, s), AppIcons::refreshCw, iconColor());
}

} // namespace DashboardPageParts
