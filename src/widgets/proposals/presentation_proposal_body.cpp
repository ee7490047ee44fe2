#include "widgets/proposals/presentation_proposal_body.h"

#include "models/placement_preset.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/scaled_gap.h"
#include "widgets/proposals/proposal_item_description.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/read_only_value.h"
#include "widgets/proposals/single_proposal_support.h"

#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace {

// The deck's settings as chosen (theme, watermark, and the shape: a ratio, or a placement preset
// when the agent proposed one). The slides are shown, not edited.
using DeckCardState = ProposalCardState<PresentationProposalSpecV1>;

// The line of the slide at `index` (from 0): its heading, or "Slide n", followed by " — " and its
// first bullet, else its subheading, when there is one.
QString slideSummaryLine(int index, const PresentationProposalSlideV1& slide)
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
        const QString line = slideSummaryLine(i, slides.at(i));
        auto* row = new ElegantBulletRow(line);
        row->setAccessibleName(line);
        layout->addWidget(row);
    }
    return list;
}

// Takes the preset's ratio and id; an id that names no preset changes nothing.
void choosePreset(PresentationProposalSpecV1& spec, const QString& presetId)
{
    for (const PlacementPreset& preset : PlacementPreset::all()) {
        if (preset.id() == presetId) {
            spec = spec.copyWithPreset(preset);
            return;
        }
    }
}

// The four field blocks in display order; a choice changes the spec and then calls `rebuild`.
QList<ProposalFieldSchema> deckSchema(DeckCardState& state, const std::function<void()>& rebuild)
{
    using namespace SingleProposal;
    using Spec = PresentationProposalSpecV1;
    const Spec& spec = state.item();
    // A choice changes the spec, then rebuilds the card (which replaces the control).
    const auto then = [&state, &rebuild](auto change) {
        return state.pick<const QVariant&>(rebuild, change);
    };
    QList<ProposalFieldSchema> schema;
    schema.append(
        {QStringLiteral("slides"), QStringLiteral("Slides"), QString(),
         [slides = spec.slides()](QWidget*) -> QWidget* { return slideSummaryList(slides); }});
    const auto pickTheme = then([](Spec& s, const QVariant& v) {
        s = s.copyWith(presentationThemeFromWire(v.toString()));
    });
    schema.append({QStringLiteral("theme"), QStringLiteral("Theme"), QString(),
                   [theme = wireString(spec.theme()), pickTheme](QWidget*) -> QWidget* {
                       return startAligned(segmented(
                           {{wireString(PresentationTheme::light), QStringLiteral("Light")},
                            {wireString(PresentationTheme::dark), QStringLiteral("Dark")}},
                           theme, pickTheme, QStringLiteral("Theme")));
                   }});
    const auto flipWatermark =
        then([](Spec& s, const QVariant& v) { s = s.copyWith(std::nullopt, v.toBool()); });
    schema.append(
        {QStringLiteral("watermark"), QStringLiteral("Watermark"), QString(),
         [on = spec.watermark(), flipWatermark](QWidget*) -> QWidget* {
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
    const bool withPreset = spec.placementPreset().has_value();
    if (withPreset) {
        const auto pickPreset =
            then([](Spec& s, const QVariant& v) { choosePreset(s, v.toString()); });
        schema.append({QStringLiteral("aspectRatio"), QStringLiteral("Shape"),
                       QStringLiteral("Where this deck is headed. Pick a different placement to "
                                      "change the shape."),
                       [current = *spec.placementPreset(), pickPreset](QWidget*) -> QWidget* {
                           QList<ElegantSelectOption> options;
                           for (const PlacementPreset& preset : PlacementPreset::all()) {
                               options.append({preset.id(), preset.label()});
                           }
                           return startAligned(
                               select(options, current, pickPreset, QStringLiteral("Shape")));
                       }});
        return schema;
    }
    const auto pickRatio = then([](Spec& s, const QVariant& v) {
        s = s.copyWith(std::nullopt, std::nullopt, presentationAspectRatioFromWire(v.toString()));
    });
    schema.append({QStringLiteral("aspectRatio"), QStringLiteral("Shape"),
                   QStringLiteral("The slide proportions. Pick what fits where you'll show this."),
                   [current = wireString(spec.aspectRatio()), pickRatio](QWidget*) -> QWidget* {
                       QList<ElegantSelectOption> options;
                       for (const PresentationAspectRatio ratio : kRatios) {
                           options.append({wireString(ratio), pickerLabel(ratio)});
                       }
                       return startAligned(
                           select(options, current, pickRatio, QStringLiteral("Shape")));
                   }});
    return schema;
}

const ProposalCardDescription<PresentationProposalSpecV1>& deckCard()
{
    static const ProposalCardDescription<PresentationProposalSpecV1> card{
        .cardName = QStringLiteral("PresentationProposalCard"),
        .config =
            [](DeckCardState& state, const std::function<void()>& rebuild, QWidget*) {
                InteractiveProposalCard::Config config;
                config.schema = deckSchema(state, rebuild);
                config.heading = QStringLiteral("Here's the deck I drafted");
                config.heroTitle = state.item().title();
                return config;
            },
        .live = true,
    };
    return card;
}

// The payload item with a saved draft entry (the deck's spec as the confirm event sends it)
// laid over its "spec"; the proposed slides stay, as the event sends none. The item as it is
// when the entry is of another deck or the result cannot be read.
nlohmann::ordered_json restorePresentationEdits(const nlohmann::ordered_json& item,
                                                const nlohmann::ordered_json& saved)
{
    const auto proposed = readTolerantRecord<PresentationProposalPayloadV1>(item);
    const auto edited = readTolerantRecord<PresentationProposalSpecV1>(saved);
    if (!proposed || !edited || proposed->spec().title() != edited->title()) {
        return item;
    }
    nlohmann::ordered_json spec = withSavedFields(item.at("spec"), saved);
    if (edited->slides().isEmpty()) {
        if (const auto slides = item.at("spec").find("slides"); slides != item.at("spec").end()) {
            spec["slides"] = *slides;
        } else {
            spec.erase("slides");
        }
    }
    nlohmann::ordered_json restored = item;
    restored["spec"] = std::move(spec);
    return readTolerantRecord<PresentationProposalPayloadV1>(restored) ? restored : item;
}

} // namespace

DescribedPayloadKind presentationProposalKind()
{
    using Kind = ProposalKindDescription<PresentationProposalPayloadV1, DeckCardState>;
    return describedPayloadKind(Kind{
        .kind = ChatPayloadKind::presentationProposalV1,
        .failureSentence = QStringLiteral(
            "I drafted a deck but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("presentationProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantRecord<PresentationProposalPayloadV1>,
        .same = &ProposalKindParts::sameProposalIndexId<PresentationProposalPayloadV1>,
        .makeState =
            [](const PresentationProposalPayloadV1& payload) {
                return std::make_shared<DeckCardState>(deckCard(), payload.spec());
            },
        .proposed =
            [](const PresentationProposalPayloadV1& payload) { return payload.spec().toJson(); },
        .edited = [](const DeckCardState& state) { return state.item().toJson(); },
        .firstMapOnly = true,
        .restoreEdits = &restorePresentationEdits,
    });
}
