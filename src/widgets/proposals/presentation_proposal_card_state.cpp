#include "widgets/proposals/presentation_proposal_card_state.h"

#include "models/placement_preset.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/scaled_gap.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/single_proposal_support.h"

#include <QVBoxLayout>

namespace {

constexpr PresentationAspectRatio kRatios[] = {
    PresentationAspectRatio::widescreen,     PresentationAspectRatio::standard,
    PresentationAspectRatio::wide,           PresentationAspectRatio::vertical,
    PresentationAspectRatio::portrait,       PresentationAspectRatio::square,
    PresentationAspectRatio::portraitSocial, PresentationAspectRatio::printA4,
    PresentationAspectRatio::printLetter,    PresentationAspectRatio::poster,
};

QWidget* slideSummaryList(const QList<PresentationProposalSlideV1>& slides)
{
    if (slides.isEmpty()) {
        return new ReadOnlyValue(QString());
    }
    auto* list = new QWidget;
    auto* layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < slides.size(); ++i) {
        if (i > 0) {
            layout->addWidget(new ScaledGap(6));
        }
        const QString line = PresentationProposalCardState::summaryLine(i, slides.at(i));
        auto* row = new ElegantBulletRow(line);
        row->setAccessibleName(line);
        layout->addWidget(row);
    }
    return list;
}

} // namespace

PresentationProposalCardState::PresentationProposalCardState(PresentationProposalSpecV1 spec)
    : m_editedSpec(std::move(spec))
{
}

void PresentationProposalCardState::pickTheme(PresentationTheme theme)
{
    m_editedSpec = m_editedSpec.copyWith(theme);
}

void PresentationProposalCardState::setWatermark(bool watermark)
{
    m_editedSpec = m_editedSpec.copyWith(std::nullopt, watermark);
}

void PresentationProposalCardState::pickAspectRatio(PresentationAspectRatio ratio)
{
    m_editedSpec = m_editedSpec.copyWith(std::nullopt, std::nullopt, ratio);
}

void PresentationProposalCardState::pickPreset(const QString& presetId)
{
    for (const PlacementPreset& preset : PlacementPreset::all()) {
        if (preset.id() == presetId) {
            m_editedSpec = m_editedSpec.copyWithPreset(preset);
            return;
        }
    }
}

QString PresentationProposalCardState::summaryLine(int index,
                                                   const PresentationProposalSlideV1& slide)
{
    QString head = slide.heading().value_or(QString()).trimmed();
    if (head.isEmpty()) {
        head = QStringLiteral("Slide %1").arg(index + 1);
    }
    const QString detail = !slide.bullets().isEmpty()
                               ? slide.bullets().first().trimmed()
                               : slide.subheading().value_or(QString()).trimmed();
    return detail.isEmpty() ? head : head + QStringLiteral(" \u2014 ") + detail;
}

QList<ProposalFieldSchema> PresentationProposalCardState::buildSchema(std::function<void()> rebuild)
{
    using namespace SingleProposal;
    const std::weak_ptr<PresentationProposalCardState> weak = weak_from_this();
    // A choice changes the state, then rebuilds the card (which replaces the control).
    const auto then = [weak, rebuild](auto change) {
        return ProposalCardSupport::changeThenRebuild<const QVariant&>(weak, rebuild, change);
    };
    QList<ProposalFieldSchema> schema;
    schema.append({QStringLiteral("slides"), QStringLiteral("Slides"), QString(),
                   [slides = m_editedSpec.slides()](QWidget*) -> QWidget* {
                       return slideSummaryList(slides);
                   }});
    const auto pickTheme = then([](PresentationProposalCardState& s, const QVariant& v) {
        s.pickTheme(presentationThemeFromWire(v.toString()));
    });
    schema.append({QStringLiteral("theme"), QStringLiteral("Theme"), QString(),
                   [theme = wireString(m_editedSpec.theme()), pickTheme](QWidget*) -> QWidget* {
                       return startAligned(segmented(
                           {{wireString(PresentationTheme::light), QStringLiteral("Light")},
                            {wireString(PresentationTheme::dark), QStringLiteral("Dark")}},
                           theme, pickTheme, QStringLiteral("Theme")));
                   }});
    const auto flipWatermark = then(
        [](PresentationProposalCardState& s, const QVariant& v) { s.setWatermark(v.toBool()); });
    schema.append(
        {QStringLiteral("watermark"), QStringLiteral("Watermark"), QString(),
         [on = m_editedSpec.watermark(), flipWatermark](QWidget*) -> QWidget* {
             auto* toggle = new ElegantSwitch(on, on ? QStringLiteral("Stamped with your mark")
                                                     : QStringLiteral("No watermark"));
             toggle->setAccessibleName(QStringLiteral("Watermark"));
             toggle->setAccessibleDescription(toggle->label());
             QObject::connect(toggle, &ElegantSwitch::toggled, toggle, [flipWatermark](bool value) {
                 const auto run = flipWatermark;
                 run(value);
             });
             return startAligned(toggle);
         }});
    const bool withPreset = m_editedSpec.placementPreset().has_value();
    if (withPreset) {
        const auto pickPreset = then([](PresentationProposalCardState& s, const QVariant& v) {
            s.pickPreset(v.toString());
        });
        schema.append(
            {QStringLiteral("aspectRatio"), QStringLiteral("Shape"),
             QStringLiteral("Where this deck is headed. Pick a different placement to "
                            "change the shape."),
             [current = *m_editedSpec.placementPreset(), pickPreset](QWidget*) -> QWidget* {
                 QList<ElegantSelectOption> options;
                 for (const PlacementPreset& preset : PlacementPreset::all()) {
                     options.append({preset.id(), preset.label()});
                 }
                 return startAligned(select(options, current, pickPreset, QStringLiteral("Shape")));
             }});
        return schema;
    }
    const auto pickRatio = then([](PresentationProposalCardState& s, const QVariant& v) {
        s.pickAspectRatio(presentationAspectRatioFromWire(v.toString()));
    });
    schema.append(
        {QStringLiteral("aspectRatio"), QStringLiteral("Shape"),
         QStringLiteral("The slide proportions. Pick what fits where you'll show this."),
         [current = wireString(m_editedSpec.aspectRatio()), pickRatio](QWidget*) -> QWidget* {
             QList<ElegantSelectOption> options;
             for (const PresentationAspectRatio ratio : kRatios) {
                 options.append({wireString(ratio), pickerLabel(ratio)});
             }
             return startAligned(select(options, current, pickRatio, QStringLiteral("Shape")));
         }});
    return schema;
}
