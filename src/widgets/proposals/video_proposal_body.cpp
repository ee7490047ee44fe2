#include "widgets/proposals/video_proposal_body.h"

#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/segmented_control.h"
#include "widgets/proposals/proposal_kind.h"
#include "widgets/proposals/single_proposal_support.h"
#include "widgets/proposals/video_parts_proposal_card.h"

#include <QHBoxLayout>

#include <nlohmann/json.hpp>

namespace {

using VideoKind = ProposalKindDescription<VideoProposalPayloadV1, VideoCardState>;
using VideoKindRecord = ProposalKindRecord<VideoProposalPayloadV1, VideoCardState>;

const QList<qint64> kPresetSeconds{15, 30, 45, 60};
// Longest spoken words, in characters, that are read out verbatim.
constexpr qsizetype kMaxSpokenWords = 5000;

ElegantSwitch* soundSwitch(bool value, const QString& label, bool enabled,
                           std::function<void(bool)> flip)
{
    auto* control = new ElegantSwitch(value, label);
    control->setAccessibleName(label);
    control->setEnabled(enabled);
    // Copy the callback: the switch is replaced while it runs.
    QObject::connect(control, &ElegantSwitch::toggled, control, [flip = std::move(flip)](bool on) {
        const auto run = flip;
        run(on);
    });
    return control;
}

// The narration text trimmed when it is 1 to 5,000 characters long; none otherwise. A
// voice-over reads such words out exactly.
std::optional<QString> spokenWords(const VideoProposalPayloadV1& video)
{
    if (!video.narrationText()) {
        return std::nullopt;
    }
    const QString words = video.narrationText()->trimmed();
    if (words.isEmpty() || words.size() > kMaxSpokenWords) {
        return std::nullopt;
    }
    return words;
}

// The Sound field's description for `item`.
QString videoSoundHelper(const VideoProposalPayloadV1& item)
{
    if (item.style() == QLatin1String("avatar")) {
        return QStringLiteral(
            "The presenter speaks the script. Add music underneath if you want it.");
    }
    if (item.narration() && item.backgroundMusic()) {
        return QStringLiteral(
            "Voice-over and music, on separate tracks \u2014 music sits under the voice.");
    }
    if (item.narration()) {
        return QStringLiteral("A voice reads it out over the animation.");
    }
    if (item.backgroundMusic()) {
        return QStringLiteral("Music only \u2014 no one speaks.");
    }
    return QStringLiteral("Silent. The animation carries it on its own.");
}

// Descriptions by value; empty for a value outside the table.
QString videoQualityText(const QString& quality)
{
    return SingleProposal::tableText(
        quality,
        {
            {"regular", "The fastest setting. Good for a first pass or something internal."},
            {"good", "The balance most work wants \u2014 noticeably better design, still quick."},
            {"best", "The most care taken over the design, and the slowest. Worth it "
                     "when the result really matters."},
        });
}

QString videoLookText(const QString& visualStyle)
{
    return SingleProposal::tableText(
        visualStyle,
        {
            {"restrained", "Typographic and calm \u2014 tight palette, generous space, motion "
                           "that eases. Right for corporate or instructional work."},
            {"expressive", "Designed and animated \u2014 confident colour, diagrams that build "
                           "as they are explained. The house style."},
            {"bold", "Dramatic scale, full-bleed colour, type used as image. Striking, and less "
                     "predictable."},
        });
}

QString videoShapeText(const QString& aspect)
{
    return SingleProposal::tableText(
        aspect, {
                    {"16:9", "Wide \u2014 YouTube, a website, a screen in the room."},
                    {"9:16", "Tall \u2014 Reels, Stories, TikTok."},
                    {"1:1", "Square \u2014 feed posts."},
                });
}

QString videoWritingText(const QString& writingStyle)
{
    return SingleProposal::tableText(
        writingStyle,
        {
            {"straightforward",
             "Clear and explanatory \u2014 plain words, one idea at a time. Best "
             "when the job is to be understood."},
            {"creative", "Tighter and more persuasive. Leads with a hook and varies its "
                         "rhythm, while still explaining the thing."},
            {"highly-creative", "Takes an angle \u2014 an unexpected framing or a line worth "
                                "quoting. Bolder, and less predictable."},
        });
}

// The field blocks in display order; a choice changes the video and then calls `rebuild`.
QList<ProposalFieldSchema> videoSchema(VideoCardState& state, const std::function<void()>& rebuild)
{
    // A choice changes the video, then rebuilds the card (which replaces the control).
    const auto change = [&state, &rebuild](auto toChanges) {
        return state.pick<const QVariant&>(
            rebuild, [toChanges](VideoProposalPayloadV1& video, const QVariant& value) {
                video = video.copyWith(toChanges(value));
            });
    };
    using Changes = VideoProposalPayloadV1::Changes;
    using namespace SingleProposal;
    const VideoProposalPayloadV1& item = state.item();
    const std::optional<QString> spoken = spokenWords(item);
    QList<ProposalFieldSchema> schema;
    if (spoken) {
        schema.append({QStringLiteral("narrationText"), QStringLiteral("What it says"),
                       QStringLiteral("These exact words will be spoken."),
                       [words = *spoken](QWidget*) -> QWidget* {
                           return plainText(words, SingleProposal::primaryText(),
                                            QStringLiteral("videoSpokenWords"));
                       }});
    }
    schema.append(
        {QStringLiteral("script"),
         spoken ? QStringLiteral("What it shows") : QStringLiteral("What it covers"),
         !spoken && item.narration() ? QStringLiteral("The voice-over is written from this.")
                                     : QString(),
         [text = spoken ? item.covers() : item.script()](QWidget*) -> QWidget* {
             return plainText(text, SingleProposal::secondaryText(), QStringLiteral("videoScript"));
         }});

    schema.append(segmentField(
        QStringLiteral("style"), QStringLiteral("Style"),
        item.style() == QLatin1String("motion")
            ? QStringLiteral("Animated graphics and type. No one on screen.")
            : QStringLiteral("A presenter reads the script to camera."),
        choiceSegments({{"motion", "Animated"}, {"avatar", "Presenter"}}), item.style(),
        change([](const QVariant& v) { return Changes{.style = v.toString()}; })));
    schema.append(
        segmentField(QStringLiteral("quality"), QStringLiteral("Quality"),
                     videoQualityText(item.quality()), qualitySegments(), item.quality(),
                     change([](const QVariant& v) { return Changes{.quality = v.toString()}; })));
    schema.append(segmentField(
        QStringLiteral("visualStyle"), QStringLiteral("Look"), videoLookText(item.visualStyle()),
        choiceSegments(
            {{"restrained", "Restrained"}, {"expressive", "Expressive"}, {"bold", "Bold"}}),
        item.visualStyle(),
        change([](const QVariant& v) { return Changes{.visualStyle = v.toString()}; })));

    QString lengthDescription;
    if (spoken) {
        lengthDescription = QStringLiteral(
            "Set by the script \u2014 the video runs as long as these words take to say.");
    } else if (item.durationSec() > 30) {
        lengthDescription = QStringLiteral("Longer videos have less happening on screen. Under "
                                           "30 seconds is the sweet spot.");
    }
    const auto pickLength =
        change([](const QVariant& v) { return Changes{.durationSec = v.toLongLong()}; });
    schema.append({QStringLiteral("durationSec"), QStringLiteral("Length"), lengthDescription,
                   [spokenSet = spoken.has_value(), current = item.durationSec(),
                    pickLength](QWidget*) -> QWidget* {
                       if (spokenSet) {
                           return nullptr;
                       }
                       return lengthControl(kPresetSeconds, current, QStringLiteral("%1s"),
                                            QStringLiteral("%1 seconds"), pickLength);
                   }});
    schema.append(segmentField(
        QStringLiteral("aspect"), QStringLiteral("Shape"), videoShapeText(item.aspect()),
        choiceSegments({{"16:9", "Wide"}, {"9:16", "Tall"}, {"1:1", "Square"}}), item.aspect(),
        change([](const QVariant& v) { return Changes{.aspect = v.toString()}; })));

    const bool verbatim = item.narration() && spoken.has_value();
    QString writingDescription;
    if (!item.narration()) {
        writingDescription = QStringLiteral("Nothing is spoken, so there is no script to write.");
    } else if (verbatim) {
        writingDescription = QStringLiteral("Your script will be read out exactly as written.");
    } else {
        writingDescription = videoWritingText(item.writingStyle());
    }
    const auto pickWriting =
        change([](const QVariant& v) { return Changes{.writingStyle = v.toString()}; });
    schema.append({QStringLiteral("writingStyle"), QStringLiteral("Writing"), writingDescription,
                   [shown = item.narration() && !verbatim, current = item.writingStyle(),
                    pickWriting](QWidget*) -> QWidget* {
                       if (!shown) {
                           return nullptr;
                       }
                       return startAligned(segmented(writingSegments(), current, pickWriting,
                                                     QStringLiteral("Writing")));
                   }});

    const auto flipNarration =
        change([](const QVariant& v) { return Changes{.narration = v.toBool()}; });
    const auto flipMusic =
        change([](const QVariant& v) { return Changes{.backgroundMusic = v.toBool()}; });
    schema.append(
        {QStringLiteral("audio"), QStringLiteral("Sound"), videoSoundHelper(item),
         [narration = item.narration(), music = item.backgroundMusic(),
          presenter = item.style() == QLatin1String("avatar"), flipNarration,
          flipMusic](QWidget*) -> QWidget* {
             auto* row = new QWidget;
             auto* layout = new QHBoxLayout(row);
             layout->setContentsMargins(0, 0, 0, 0);
             layout->setSpacing(12);
             layout->addWidget(soundSwitch(narration, QStringLiteral("Voice-over"), !presenter,
                                           [flipNarration](bool on) { flipNarration(on); }));
             layout->addWidget(soundSwitch(music, QStringLiteral("Background music"), true,
                                           [flipMusic](bool on) { flipMusic(on); }));
             layout->addStretch(1);
             return row;
         }});
    return schema;
}

// Every choice live at once, under "Here's the video I'd make" (a part of several is shown
// under its own heading).
const ProposalCardDescription<VideoProposalPayloadV1>& videoCard()
{
    static const ProposalCardDescription<VideoProposalPayloadV1> card{
        .cardName = QStringLiteral("VideoProposalCard"),
        .config =
            [](VideoCardState& state, const std::function<void()>& rebuild, QWidget*) {
                InteractiveProposalCard::Config config;
                config.schema = videoSchema(state, rebuild);
                config.heading = QStringLiteral("Here's the video I'd make");
                config.heroTitle = state.item().summary();
                return config;
            },
        .live = true,
    };
    return card;
}

// The payload item with a saved draft entry (a video as the confirm event sends it) laid over
// its fields; the item as it is when the entry is of another video or the result cannot be
// read.
nlohmann::ordered_json restoreVideoEdits(const nlohmann::ordered_json& item,
                                         const nlohmann::ordered_json& saved)
{
    return SingleProposal::restoreSavedEdits<VideoProposalPayloadV1>(item, saved);
}

} // namespace

DescribedPayloadKind videoProposalKind()
{
    return describedPayloadKind(VideoKind{
        .kind = ChatPayloadKind::videoProposalV1,
        .failureSentence = QStringLiteral(
            "I planned a video but couldn't load its details here. Please try again."),
        .failureName = QStringLiteral("videoProposalUnreadable"),
        .failureColor = SingleProposal::secondaryText(),
        .read = &readTolerantMapRecord<VideoProposalPayloadV1>,
        // The same videos: as many, with the same proposal ids in the same order.
        .same = &ProposalKindParts::sameProposalId<VideoProposalPayloadV1>,
        .makeState = VideoCardState::maker(&videoCard),
        .proposed = &ProposalKindParts::jsonOf<VideoProposalPayloadV1>,
        .edited = [](const VideoCardState& state) { return state.item().toJson(); },
        // A video in several parts: one parts card, which keeps the part shown across redraws.
        .several = [](VideoKindRecord& record, QWidget* context) -> QWidget* {
            using Parts = std::shared_ptr<VideoPartsProposalCardState>;
            if (!std::any_cast<Parts>(&record.view)) {
                record.view =
                    std::make_shared<VideoPartsProposalCardState>(record.states, record.items);
            }
            return new VideoPartsProposalCard(std::any_cast<Parts>(record.view), context);
        },
        .restoreEdits = &restoreVideoEdits,
    });
}
