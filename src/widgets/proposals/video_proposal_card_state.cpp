#include "widgets/proposals/video_proposal_card_state.h"

#include "widgets/proposals/single_proposal_card_frame.h"

#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/segmented_control.h"
#include "widgets/proposals/proposal_card_support.h"
#include "widgets/proposals/single_proposal_support.h"

#include <QHBoxLayout>

namespace {

const QList<qint64> kPresetSeconds{15, 30, 45, 60};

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

} // namespace

VideoProposalCardState::VideoProposalCardState(VideoProposalPayloadV1 item)
    : m_edited(std::move(item))
{
}

void VideoProposalCardState::apply(const VideoProposalPayloadV1::Changes& changes)
{
    m_edited = m_edited.copyWith(changes);
}

std::optional<QString> VideoProposalCardState::spokenWords() const
{
    if (!m_edited.narrationText()) {
        return std::nullopt;
    }
    const QString words = m_edited.narrationText()->trimmed();
    if (words.isEmpty() || words.size() > kMaxSpokenWords) {
        return std::nullopt;
    }
    return words;
}

bool VideoProposalCardState::willSpeakVerbatim() const
{
    return m_edited.narration() && spokenWords().has_value();
}

QString VideoProposalCardState::soundHelper(const VideoProposalPayloadV1& item)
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

QString VideoProposalCardState::qualityDescription(const QString& quality)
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

QString VideoProposalCardState::visualStyleDescription(const QString& visualStyle)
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

QString VideoProposalCardState::aspectDescription(const QString& aspect)
{
    return SingleProposal::tableText(
        aspect, {
                    {"16:9", "Wide \u2014 YouTube, a website, a screen in the room."},
                    {"9:16", "Tall \u2014 Reels, Stories, TikTok."},
                    {"1:1", "Square \u2014 feed posts."},
                });
}

QString VideoProposalCardState::writingStyleDescription(const QString& writingStyle)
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

QList<ProposalFieldSchema> VideoProposalCardState::buildSchema(std::function<void()> rebuild)
{
    const std::weak_ptr<VideoProposalCardState> weak = weak_from_this();
    // A choice changes the state, then rebuilds the card (which replaces the control).
    const auto change = [weak, rebuild](auto toChanges) {
        return ProposalCardSupport::changeThenRebuild<const QVariant&>(
            weak, rebuild, [toChanges](VideoProposalCardState& state, const QVariant& value) {
                state.apply(toChanges(value));
            });
    };
    using Changes = VideoProposalPayloadV1::Changes;
    using namespace SingleProposal;
    const VideoProposalPayloadV1& item = m_edited;
    const std::optional<QString> spoken = spokenWords();
    QList<ProposalFieldSchema> schema;
    if (spoken) {
        schema.append({QStringLiteral("narrationText"), QStringLiteral("What it says"),
                       QStringLiteral("These exact words will be spoken."),
                       [words = *spoken](QWidget*) -> QWidget* {
                           return plainText(words, primaryText(),
                                            QStringLiteral("videoSpokenWords"));
                       }});
    }
    schema.append({QStringLiteral("script"),
                   spoken ? QStringLiteral("What it shows") : QStringLiteral("What it covers"),
                   !spoken && item.narration()
                       ? QStringLiteral("The voice-over is written from this.")
                       : QString(),
                   [text = spoken ? item.covers() : item.script()](QWidget*) -> QWidget* {
                       return plainText(text, secondaryText(), QStringLiteral("videoScript"));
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
                     qualityDescription(item.quality()), qualitySegments(), item.quality(),
                     change([](const QVariant& v) { return Changes{.quality = v.toString()}; })));
    schema.append(segmentField(
        QStringLiteral("visualStyle"), QStringLiteral("Look"),
        visualStyleDescription(item.visualStyle()),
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
        QStringLiteral("aspect"), QStringLiteral("Shape"), aspectDescription(item.aspect()),
        choiceSegments({{"16:9", "Wide"}, {"9:16", "Tall"}, {"1:1", "Square"}}), item.aspect(),
        change([](const QVariant& v) { return Changes{.aspect = v.toString()}; })));

    const bool verbatim = willSpeakVerbatim();
    QString writingDescription;
    if (!item.narration()) {
        writingDescription = QStringLiteral("Nothing is spoken, so there is no script to write.");
    } else if (verbatim) {
        writingDescription = QStringLiteral("Your script will be read out exactly as written.");
    } else {
        writingDescription = writingStyleDescription(item.writingStyle());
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
        {QStringLiteral("audio"), QStringLiteral("Sound"), soundHelper(item),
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

SingleProposalCard* videoProposalCard(std::shared_ptr<VideoProposalCardState> state,
                                      const QString& heading, QWidget* parent)
{
    return singleProposalCard<VideoProposalCardState>(
        std::move(state), QStringLiteral("VideoProposalCard"),
        [heading](VideoProposalCardState& shown, InteractiveProposalCard::Config& config) {
            config.heading = heading;
            config.heroTitle = shown.edited().summary();
        },
        parent);
}
