#pragma once

#include "models/research_step_records.h"
#include "services/streams/transcription_state.h"
#include "theme/text_style.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ElegantAccordion;
class StyledTextLabel;
class TextController;
class VoiceDictationController;

// The controls the research step draws. They hold no state of the page: they show what they are
// given and report the user's actions through the callbacks they are handed; the page builds
// them again after every change of its state. Texts from the service are shown as plain text.
namespace ResearchUi {

enum class Ink { primary, secondary, tertiary, error };
// A wrapped label in `style` and `ink`.
[[nodiscard]] StyledTextLabel* label(const QString& text, const TextStyle& style,
                                     Ink ink = Ink::primary);
// The done mark beside a label: a 16 px icon in `iconColor`, 6 apart, the label in 12 pt light
// tertiary text.
[[nodiscard]] QWidget* doneTrailing(bool skipped, const QString& label);

} // namespace ResearchUi

// "Answer", "Try again" and "Skip for now": three buttons from 380 px of width, narrower
// "Answer" and a more menu holding the other two. A missing retry draws "Try again" disabled.
class ResearchPieceControls final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 380;

    ResearchPieceControls(std::function<void()> onAnswer, std::function<void()> onRetry,
                          std::function<void()> onSkip, QWidget* parent = nullptr);

    [[nodiscard]] bool isWide() const { return m_wide; }
    // The more menu's items, as the menu would list them: ("retry", enabled), ("skip", true).
    [[nodiscard]] bool retryOffered() const { return static_cast<bool>(m_onRetry); }
    // Opens the more menu (narrow layout only).
    void openMoreMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);

    std::function<void()> m_onAnswer;
    std::function<void()> m_onRetry;
    std::function<void()> m_onSkip;
    bool m_wide = true;
    QWidget* m_wideRow = nullptr;
    QWidget* m_narrowRow = nullptr;
    QWidget* m_kebab = nullptr;
};

// The card of one research piece: title, state chip or done mark, description, the state's
// line, the body (skeleton, message or findings editor), "Looks right" while the findings equal
// their baseline, and the controls when the piece needs a choice. Its open state is the page's:
// a tap on a confirmed card unconfirms it, on a skipped card unskips it, on an open one nothing.
class ResearchSectionCard final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        ResearchSubstepEntry piece;
        ResearchSectionState section;
        bool confirmed = false;
        bool skipped = false;
        bool retryOffered = false;
        std::function<void()> onConfirm;
        std::function<void()> onUnconfirm;
        std::function<void()> onAnswer;
        std::function<void()> onRetry;
        std::function<void()> onSkip;
        std::function<void()> onUnskip;
    };
    static constexpr auto kEditorHint =
        "We couldn't find much about you online. Add what we should know, one per line.";

    explicit ResearchSectionCard(Params params, QWidget* parent = nullptr);

    [[nodiscard]] bool isOpen() const { return !m_params.confirmed && !m_params.skipped; }
    // Ready, with a baseline, and the text equals it exactly.
    [[nodiscard]] bool showsLooksRight() const;
    [[nodiscard]] ElegantAccordion* accordion() const { return m_accordion; }
    // The header tap, as the accordion reports it.
    void headerTapped();

private:
    void refreshLooksRight();

    Params m_params;
    ElegantAccordion* m_accordion = nullptr;
    QWidget* m_looksRight = nullptr;
};

// A locked piece: icon, title and status label on a tappable card.
[[nodiscard]] QWidget* researchCompactPieceRow(const QString& title, bool skipped,
                                               const QString& statusLabel,
                                               std::function<void()> onTap);

// A chapter: open while held open or not done; done shows the done mark with its label, and a
// tap on its header runs `onReopen`.
[[nodiscard]] ElegantAccordion* researchChapterAccordion(const QString& title, bool done,
                                                         const QString& doneLabel, bool holdOpen,
                                                         std::function<void()> onReopen,
                                                         QWidget* body);

// "Here's your playbook so far" and its line.
[[nodiscard]] QWidget* researchHeroHeader();

// "We couldn't load your research yet.", the error's text and "Retry".
[[nodiscard]] QWidget* researchInitErrorView(const QString& error, std::function<void()> onRetry);

// "Anything we missed across all of the above?": a field over the free-text controller (no
// field while dictation records) and the dictation button.
class ResearchSharedTextbox final : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kHint =
        "Drop anything that didn't fit a section, or tap the mic to dictate.";

    ResearchSharedTextbox(TextController* text, VoiceDictationController* voice,
                          QWidget* parent = nullptr);

    [[nodiscard]] QWidget* field() const { return m_field; }
    [[nodiscard]] QWidget* micButton() const { return m_mic; }

private:
    QWidget* m_field = nullptr;
    QWidget* m_mic = nullptr;
};

// The body of "Who you compete with". Stateless; reports only through onToggle and onApprove.
class ResearchCompetitorsChapter final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<CompetitorProposalEntry> proposals;
        QStringList selectedIds;
        std::function<void(const QString& id)> onToggle;
        std::function<void()> onApprove;
        bool saving = false;
        bool saveError = false;
        QList<CompetitorOutcomeEntry> outcomes;
    };
    static constexpr auto kNoProposals =
        "We didn't find any competitors to suggest yet. You can always add some later.";
    static constexpr auto kIntro = "We found these while researching your business. Keep the "
                                   "ones you want us to watch for you.";
    static constexpr auto kSaveFailed = "I couldn't save your competitors. Please try again.";
    static constexpr auto kConnectionsLine =
        "You can add their profiles yourself any time from Connections.";

    explicit ResearchCompetitorsChapter(Params params, QWidget* parent = nullptr);

    // "" stays ""; "youtube" (any case) gives "YouTube"; else first character upper, rest lower.
    [[nodiscard]] static QString titleCasePlatform(const QString& platform);
    // One leading "http://" or "https://" and one trailing "/" off.
    [[nodiscard]] static QString stripUrlScheme(const QString& url);
    [[nodiscard]] static QString headlineFor(const CompetitorOutcomeEntry& outcome);
    // "Twitter · @acme", "Twitter", or " · @acme" for an empty platform.
    [[nodiscard]] static QString platformChipText(const CompetitorPlatformHandle& handle);
    // One proposal's card: tick, name, angle, platform chips and website; an empty onToggle
    // disables it; `striped` for odd rows.
    [[nodiscard]] static QWidget* card(const CompetitorProposalEntry& proposal, bool selected,
                                       std::function<void()> onToggle, bool striped);
};

// The body of "Where you operate". Stateless; reports only through its callbacks.
class ResearchOperatesChapter final : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QString description;
        bool singleLocationMode = false;
        // The page's rows; not taken over.
        QList<OperatesLocationRow*> rows;
        qint64 maxLocations = 8;
        bool saving = false;
        bool saveError = false;
        std::function<void()> onExpandToList;
        std::function<void()> onConfirmSingleLocation;
        std::function<void()> onAddRow;
        std::function<void(int index)> onRemoveRow;
        std::function<void(int index)> onToggleHq;
        std::function<void()> onRowChanged;
        std::function<void()> onApprove;
    };
    static constexpr auto kDefaultQuestion =
        "You run from one place, right? Confirm and I'll treat this as your one location. If "
        "that is not right, you can add the rest yourself.";
    static constexpr auto kSingleSaveFailed = "I couldn't save this. Please try again.";
    // One location's card: the name field (hint "Main location name" on the first row), the
    // remove button when `removable` and the "Head office" chip; reports through
    // params.onRemoveRow and params.onToggleHq.
    [[nodiscard]] static QWidget* locationRow(OperatesLocationRow* row, int index, bool removable,
                                              const Params& params);
    static constexpr auto kListSaveFailed = "I couldn't save where you operate. Please try again.";

    explicit ResearchOperatesChapter(Params params, QWidget* parent = nullptr);

    // The page calls it after a row's text changed: "Looks right" follows the names.
    void refreshApprove();

private:
    Params m_params;
    QWidget* m_approve = nullptr;
};
