#include "theme/ui/elegant/friendly_error_view.h"

#include "theme/app_theme.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/page_band_width.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr double kButtonRadius = 8;
constexpr double kButtonHeight = 44;

// Still shown: alive and in an open window, as the page's own guards count it.
void navigateFromFriendlyError(const QWidget* view, const FriendlyErrorView::Navigate& navigate,
                               const QString& location)
{
    if (navigate && view && view->window()->isVisible()) {
        navigate(location);
    }
}
} // namespace

FriendlyErrorView::FriendlyErrorView(FriendlyError error, std::function<void()> onRetry,
                                     Navigate onNavigate, QWidget* parent)
    : QWidget(parent)
    , m_error(std::move(error))
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_title = new ElegantSectionLabel(m_error.title());
    column->addWidget(m_title);
    column->addWidget(new ScaledGap(6));
    m_message = new StyledTextLabel(m_error.message(), AppTheme::bodyMedium,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    column->addWidget(m_message);

    QPointer<FriendlyErrorView> self(this);
    switch (m_error.cta()) {
    case FriendlyErrorCta::retry:
        m_button = new PrimaryButton(QStringLiteral("Try again"), std::move(onRetry));
        break;
    case FriendlyErrorCta::reconnect:
        m_button = new PrimaryButton(QStringLiteral("Open Connections"), [self, onNavigate] {
            navigateFromFriendlyError(self.data(), onNavigate, QStringLiteral("/settings"));
        });
        break;
    case FriendlyErrorCta::signIn:
        m_button = new PrimaryButton(QStringLiteral("Sign in"), [self, onNavigate] {
            navigateFromFriendlyError(self.data(), onNavigate, QStringLiteral("/login"));
        });
        break;
    case FriendlyErrorCta::none:
        break;
    }
    if (m_button) {
        m_button->setRadius(CornerRadii::all(kButtonRadius));
        m_button->setHeight(kButtonHeight);
        column->addWidget(new ScaledGap(16));
        column->addWidget(m_button, 0, Qt::AlignRight);
    }

    auto* card = new ElegantCard(content);
    card->setAccent(AppTheme::color(kAccent));
    card->setElevation(ElegantElevation::standard);
    card->setRadius(6);
    m_card = card;
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    auto* band = new QHBoxLayout;
    band->setSpacing(0);
    band->addStretch(0);
    band->addWidget(card, 1);
    band->addStretch(0);
    outer->addLayout(band);
    // Extra height stays below the card: the card keeps the least height.
    outer->addStretch(1);
    setAccessibleName(m_error.title());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    applyMetrics();
}

QString FriendlyErrorView::titleText() const
{
    return m_title->text();
}

QString FriendlyErrorView::messageText() const
{
    return m_message->text();
}

double FriendlyErrorView::bandWidth(double available, double maxWidth, double gutter)
{
    return pageBandWidth(available, maxWidth, gutter);
}

void FriendlyErrorView::applyMetrics()
{
    const int pad = ZoomScope::pxi(this, kOuterPadding);
    layout()->setContentsMargins(pad, pad, pad, pad);
    placeCard();
}

void FriendlyErrorView::placeCard()
{
    const int pad = ZoomScope::pxi(this, kOuterPadding);
    const double available = std::max(0, width() - 2 * pad);
    int maxWidth = QWIDGETSIZE_MAX;
    if (WidgetResponsive::isExpanded(this)) {
        maxWidth = int(bandWidth(available, ZoomScope::px(this, kBandMaxWidth),
                                 ZoomScope::px(this, kBandGutter)));
    }
    if (m_card->maximumWidth() != maxWidth) {
        m_card->setMaximumWidth(maxWidth);
    }
}

void FriendlyErrorView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void FriendlyErrorView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
