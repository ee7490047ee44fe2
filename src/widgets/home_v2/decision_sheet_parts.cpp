#include "widgets/home_v2/decision_sheet_parts.h"

#include "models/home_widget_preview_item.h"
#include "theme/app_theme.h"
#include "theme/home_tile_colours.h"
#include "theme/text_style.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QHBoxLayout>

namespace DecisionSheetParts {

namespace {
namespace DecisionSheetLocal {
constexpr TextStyle kButtonText{14, 500, 0, 1.2};

TextActionButton::ColorSource toneColour(TextTone tone)
{
    if (tone == TextTone::secondary) {
        return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
    }
    return [](const QWidget* w) { return AppTheme::txtPrimary(w); };
}
} // namespace DecisionSheetLocal
} // namespace

BusyPrimaryButton::BusyPrimaryButton(const QString& label, std::function<void()> onPressed)
    : m_label(label)
    , m_onPressed(std::move(onPressed))
{
    m_button = new PrimaryButton(label);
    m_button->setHeight(44);
    m_button->setRadius(CornerRadii::all(8));
    setParent(m_button);
    auto* layout = new QHBoxLayout(m_button);
    layout->setContentsMargins(0, 0, 0, 0);
    m_spinner = new IndeterminateSpinner(16, 2);
    m_spinner->setColorSource([](const QWidget*) { return HomeTileColours::onAccent(); });
    m_spinner->setAccessibleName(QStringLiteral("Working"));
    m_spinner->hide();
    layout->addWidget(m_spinner, 0, Qt::AlignCenter);
    apply();
}

void BusyPrimaryButton::setLabel(const QString& label)
{
    m_label = label;
    apply();
}

void BusyPrimaryButton::setBusy(bool busy)
{
    m_busy = busy;
    apply();
}

void BusyPrimaryButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    apply();
}

void BusyPrimaryButton::apply()
{
    if (!m_button) {
        return;
    }
    m_button->setText(m_busy ? QString() : m_label);
    m_button->setAccessibleName(m_label);
    m_spinner->setVisible(m_busy);
    m_button->setOnPressed(m_busy || !m_enabled ? std::function<void()>() : m_onPressed);
}

TextActionButton* textButton(const QString& label, TextTone tone, bool danger,
                             std::function<void()> onPressed)
{
    auto* button = new TextActionButton(label, DecisionSheetLocal::kButtonText,
                                        DecisionSheetLocal::toneColour(tone), std::move(onPressed));
    button->setAccessibleName(label);
    if (danger) {
        button->setHoverColor(HomeTileColours::dangerHover());
        button->setPressedColor(HomeTileColours::dangerPressed());
    }
    return button;
}

void setTextTone(TextActionButton* button, TextTone tone)
{
    if (auto* label = qobject_cast<StyledTextLabel*>(button->child())) {
        label->setColorSource(DecisionSheetLocal::toneColour(tone));
    }
}

StyledTextLabel* errorLine()
{
    auto* line = new StyledTextLabel(QString(), TextStyles::captionEmphasis,
                                     [](const QWidget*) { return HomeTileColours::inlineError(); });
    line->setWordWrap(true);
    line->hide();
    return line;
}

void showError(StyledTextLabel* line, const QString& text)
{
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

std::optional<QString> metaText(const HomeWidgetPreviewItem& item, const char* key)
{
    const auto& meta = item.meta();
    if (!meta || !meta->is_object()) {
        return std::nullopt;
    }
    const auto it = meta->find(key);
    if (it == meta->end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

QCoro::Task<void> sendDecision(Decision decision)
{
    if (*decision.busy) {
        co_return;
    }
    *decision.busy = true;
    decision.error->reset();
    decision.refresh();
    QPointer<QWidget> sheet(decision.sheet);
    bool failed = false;
    try {
        co_await decision.request();
    } catch (const std::exception&) {
        failed = true;
    }
    if (!sheet) {
        co_return;
    }
    if (failed) {
        *decision.busy = false;
        *decision.error = decision.failure;
        decision.refresh();
        co_return;
    }
    if (ElegantRoute* route = ElegantRoute::of(sheet)) {
        route->pop(QVariant(decision.result));
    }
}

} // namespace DecisionSheetParts
