#include "pages/onboarding/onboarding_step_controls.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OnboardingStepControls {

QVBoxLayout* vbox(QWidget* box, int spacing)
{
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* hbox(QWidget* box, int spacing)
{
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

PrimaryButton* primary(const QString& text, std::function<void()> action, const QString& objectName)
{
    auto* button = new PrimaryButton(text, std::move(action));
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setRadius(CornerRadii::all(8));
    button->setHeight(44);
    return button;
}

TextActionButton* textButton(const QString& text, std::function<void()> action,
                             const QString& objectName)
{
    const bool enabled = static_cast<bool>(action);
    auto* button =
        new TextActionButton(text, TextStyles::actionLabel,
                             enabled ? TextActionButton::ColorSource(&AppTheme::txtSecondary)
                                     : TextActionButton::ColorSource(&AppTheme::txtTertiary),
                             std::move(action));
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setEnabled(enabled);
    return button;
}

QWidget* endRow(const QList<QWidget*>& widgets)
{
    auto* box = new QWidget;
    auto* row = hbox(box, 12);
    row->addStretch(1);
    for (QWidget* widget : widgets) {
        row->addWidget(widget);
    }
    return box;
}

QWidget* skipAndContinue(const QString& prefix, bool saving, std::function<void()> skip,
                         std::function<void()> next)
{
    return endRow({textButton(QStringLiteral("Skip for now"), std::move(skip),
                              prefix + QStringLiteral("-skip")),
                   primary(saving ? QStringLiteral("Saving...") : QStringLiteral("Continue"),
                           std::move(next), prefix + QStringLiteral("-continue"))});
}

QWidget* centred(QWidget* content)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 40, 0, 40);
    column->addWidget(content, 0, Qt::AlignHCenter);
    return box;
}

QWidget* errorView(const QString& title, const QString& detail, std::function<void()> retry)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("step-error-view"));
    auto* column = vbox(box, 12);
    column->addWidget(OnboardingPlanParts::text(title, TextStyles::rowHeading), 0,
                      Qt::AlignHCenter);
    auto* text = new ClampedTextLabel(detail, TextStyles::cardText, &AppTheme::txtTertiary, 3);
    text->setObjectName(QStringLiteral("step-error-detail"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addWidget(
        primary(QStringLiteral("Retry"), std::move(retry), QStringLiteral("step-retry")), 0,
        Qt::AlignHCenter);
    return centred(box);
}

QWidget* emptyView(const QString& objectName, const QString& heading, const QString& body,
                   const QList<QWidget*>& actions)
{
    auto* box = new QWidget;
    box->setObjectName(objectName);
    auto* column = vbox(box, 12);
    column->addWidget(OnboardingPlanParts::text(heading, TextStyles::rowHeading), 0,
                      Qt::AlignHCenter);
    column->addWidget(
        OnboardingPlanParts::text(body, TextStyles::cardText, OnboardingPlanParts::Ink::tertiary),
        0, Qt::AlignHCenter);
    for (QWidget* action : actions) {
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    return centred(box);
}

StyledTextLabel* hint(const QString& text, const QString& objectName)
{
    StyledTextLabel* label =
        OnboardingPlanParts::text(text, TextStyles::note, OnboardingPlanParts::Ink::tertiary);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignRight);
    return label;
}

QWidget* tickCard(const TickCard& card, QWidget* content)
{
    auto* inner = new QWidget;
    auto* row = hbox(inner, 12);
    auto* tick = new ElegantTickBox(card.ticked,
                                    [](const QWidget* w) { return AppTheme::tokens(w).accent; });
    tick->setAccessibleName(card.accessibleName);
    tick->setObjectName(card.objectName + QStringLiteral("-tick"));
    if (card.onTick) {
        QObject::connect(tick, &ElegantTickBox::toggled, tick,
                         [onTick = card.onTick](bool) { onTick(); });
    }
    row->addWidget(tick, 0, Qt::AlignTop);
    row->addWidget(content, 1);
    auto* surface = new ElegantCard(inner);
    surface->setObjectName(card.objectName);
    surface->setAccessibleName(card.accessibleName);
    surface->setElevation(card.ticked || !card.striped ? ElegantElevation::standard
                                                       : ElegantElevation::flat);
    if (card.ticked) {
        surface->setAccent(AppTheme::tokens(surface).accent);
    }
    if (card.onTap) {
        surface->setOnTap(card.onTap);
    }
    return surface;
}

void refreshOnForeground(QObject* context, std::function<void()> refresh)
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::applicationStateChanged, context,
                         [refresh = std::move(refresh)](Qt::ApplicationState state) {
                             if (state == Qt::ApplicationActive) {
                                 refresh();
                             }
                         });
    }
}

} // namespace OnboardingStepControls
