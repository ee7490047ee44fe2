#include "widgets/proposals/single_proposal_support.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/segmented_control.h"

#include <QHBoxLayout>

#include <algorithm>

namespace SingleProposal {

StyledTextLabel* plainText(const QString& text, StyledTextLabel::ColorSource color,
                           const QString& objectName)
{
    auto* label = new StyledTextLabel(text, AppTheme::bodyMedium, std::move(color));
    label->setObjectName(objectName);
    label->setAccessibleName(text);
    return label;
}

StyledTextLabel::ColorSource primaryText()
{
    return [](const QWidget* w) { return AppTheme::txtPrimary(w); };
}

StyledTextLabel::ColorSource secondaryText()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

StyledTextLabel::ColorSource tertiaryText()
{
    return [](const QWidget* w) { return AppTheme::txtTertiary(w); };
}

QWidget* startAligned(QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(control);
    layout->addStretch(1);
    return row;
}

ElegantSegmentedControl* segmented(QList<ElegantSegmentedOption> options, const QVariant& current,
                                   std::function<void(const QVariant&)> pick,
                                   const QString& accessibleName)
{
    auto* control = new ElegantSegmentedControl(std::move(options), current);
    control->setAccessibleName(accessibleName);
    // Copy the callback: the control is replaced while it runs.
    QObject::connect(control, &ElegantSegmentedControl::changed, control,
                     [pick = std::move(pick)](const QVariant& value) {
                         const auto run = pick;
                         run(value);
                     });
    return control;
}

ElegantSelect* select(QList<ElegantSelectOption> options, const QVariant& current,
                      std::function<void(const QVariant&)> pick, const QString& accessibleName)
{
    auto* control = new ElegantSelect(std::move(options), current);
    control->setPlaceholder(QStringLiteral("Select"));
    control->setMenuWidth(ElegantSelect::kDefaultMenuWidth);
    control->setEnabled(true);
    control->setAccessibleName(accessibleName);
    QObject::connect(control, &ElegantSelect::changed, control,
                     [pick = std::move(pick)](const QVariant& value) {
                         const auto run = pick;
                         run(value);
                     });
    return control;
}

QList<ElegantSegmentedOption> choiceSegments(std::initializer_list<Choice> choices)
{
    QList<ElegantSegmentedOption> list;
    for (const Choice& choice : choices) {
        list.append({QString::fromLatin1(choice.value), QString::fromLatin1(choice.label)});
    }
    return list;
}

QList<ElegantSegmentedOption> qualitySegments()
{
    return choiceSegments({{"regular", "Regular"}, {"good", "Good"}, {"best", "Best"}});
}

QList<ElegantSegmentedOption> writingSegments()
{
    return choiceSegments({{"straightforward", "Straightforward"},
                           {"creative", "Creative"},
                           {"highly-creative", "Highly creative"}});
}

ProposalFieldSchema segmentField(const QString& key, const QString& label,
                                 const QString& description, QList<ElegantSegmentedOption> options,
                                 const QVariant& current, std::function<void(const QVariant&)> pick)
{
    return {key, label, description, [label, options, current, pick](QWidget*) -> QWidget* {
                return startAligned(segmented(options, current, pick, label));
            }};
}

QList<qint64> presetsWith(const QList<qint64>& presets, qint64 current)
{
    QList<qint64> values = presets;
    if (!values.contains(current)) {
        values.append(current);
    }
    std::sort(values.begin(), values.end());
    return values;
}

QWidget* lengthControl(const QList<qint64>& presets, qint64 current, const QString& segmentLabel,
                       const QString& selectLabel, std::function<void(const QVariant&)> pick)
{
    const QList<qint64> values = presetsWith(presets, current);
    if (values.size() <= presets.size()) {
        QList<ElegantSegmentedOption> segments;
        for (const qint64 n : values) {
            segments.append({QVariant(n), segmentLabel.arg(n)});
        }
        return startAligned(segmented(segments, QVariant(current), pick, QStringLiteral("Length")));
    }
    QList<ElegantSelectOption> choices;
    for (const qint64 n : values) {
        choices.append({QVariant(n), selectLabel.arg(n)});
    }
    return startAligned(select(choices, QVariant(current), pick, QStringLiteral("Length")));
}

QString tableText(const QString& value,
                  std::initializer_list<std::pair<const char*, const char*>> table)
{
    for (const auto& [key, text] : table) {
        if (value == QLatin1String(key)) {
            return QString::fromUtf8(text);
        }
    }
    return {};
}

} // namespace SingleProposal
