#include "widgets/ads/rejection_indicator.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/delayed_tooltip.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<void> runDetails(QWidget* context, AdRejection rejection)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    const QPointer<ElegantDialogSurface> guard(surface);
    auto* head = new QWidget;
    auto* headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(8);
    headRow->addWidget(
        new LineIconView(AppIcons::triangleExclamationPoint, 18,
                         [](const QWidget* w) { return AppTheme::tokens(w).accent; }));
    headRow->addWidget(ElegantDialogSurface::makeTitle(u"Heads up \u2014 there's an issue"_s), 1);
    QList<QWidget*> children{head, ElegantDialogSurface::makeBody(rejection.plainEnglish)};
    QList<double> gaps{12};
    if (rejection.suggestedAction) {
        auto* heading = new StyledTextLabel(u"What I would try"_s, TextStyles::rowTitle,
                                            AppTheme::txtSecondary);
        children.append(heading);
        gaps.append(12);
        children.append(ElegantDialogSurface::makeBody(*rejection.suggestedAction));
        gaps.append(4);
    }
    auto* code =
        new StyledTextLabel(u"Platform code: "_s + rejection.platformReason,
                            TextStyles::caption.withTabularFigures(), AppTheme::txtTertiary);
    code->setObjectName(u"rejectionCode"_s);
    children.append(code);
    gaps.append(12);
    const auto close = [guard] { ElegantDialogSurface::popWith(guard); };
    auto* gotIt = ElegantDialogSurface::makePrimaryButton(u"Got it"_s, close);
    gotIt->setObjectName(u"rejectionGotIt"_s);
    children.append(ElegantDialogSurface::makeButtonRow({gotIt}, {}));
    gaps.append(16);
    surface->setContent(ElegantDialogSurface::makeColumn(children, gaps));
    surface->setMainAction(close, gotIt);
    auto running = ElegantDialogSurface::run(context, surface, {});
    co_await std::move(running);
}

} // namespace

RejectionIndicator::RejectionIndicator(AdRejection rejection, QWidget* parent)
    : QWidget(parent)
    , m_rejection(std::move(rejection))
{
    setObjectName(u"rejectionIndicator"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"Rejected by the platform"_s);
    setAccessibleDescription(tooltipText(m_rejection));
    setToolTip(tooltipText(m_rejection));
    DelayedTooltip::install(this, 400);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(
        new LineIconView(AppIcons::triangleExclamationPoint, 14,
                         [](const QWidget* w) { return AppTheme::tokens(w).accent; }));
}

QString RejectionIndicator::tooltipText(const AdRejection& rejection)
{
    if (rejection.suggestedAction) {
        return rejection.plainEnglish + u"\n\nTry: "_s + *rejection.suggestedAction;
    }
    return rejection.plainEnglish;
}

void RejectionIndicator::showDetails()
{
    AsyncErrors::detach(runDetails(this, m_rejection));
}

void RejectionIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        showDetails();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void RejectionIndicator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        showDetails();
        return;
    }
    QWidget::keyPressEvent(event);
}
