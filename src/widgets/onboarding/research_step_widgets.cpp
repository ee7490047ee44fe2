#include "widgets/onboarding/research_step_widgets.h"

#include "state/voice_dictation_controller.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/tinted_badge.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// The accent of the research step's marks and picks.
QColor researchMarkAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QColor researchLinkColor(const QWidget* w)
{
    return AppTheme::tokens(w).brandAdapted;
}

QVBoxLayout* researchColumn(QWidget* box, int spacing)
{
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// A text action in the link colour, or drawn disabled in the tertiary colour without an action.
TextActionButton* researchTextAction(const QString& text, std::function<void()> onPressed,
                                     const QString& name)
{
    const bool enabled = static_cast<bool>(onPressed);
    auto* button =
        new TextActionButton(text, TextStyles::actionLabel,
                             enabled ? TextActionButton::ColorSource(&researchLinkColor)
                                     : TextActionButton::ColorSource(&AppTheme::txtTertiary),
                             std::move(onPressed));
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setEnabled(enabled);
    return button;
}

QWidget* researchRightAligned(const QList<QWidget*>& widgets, int spacing = 8)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addStretch(1);
    for (QWidget* widget : widgets) {
        layout->addWidget(widget);
    }
    return row;
}

// Keeps Tab out of a body the user cannot see as open.
void researchBlockFocus(QWidget* body)
{
    for (QWidget* child : body->findChildren<QWidget*>()) {
        child->setFocusPolicy(Qt::NoFocus);
    }
    body->setFocusPolicy(Qt::NoFocus);
}

} // namespace

namespace ResearchUi {

StyledTextLabel* label(const QString& text, const TextStyle& style, Ink ink)
{
    auto* label = new StyledTextLabel(text, style, [ink](const QWidget* w) {
        switch (ink) {
        case Ink::secondary:
            return AppTheme::txtSecondary(w);
        case Ink::tertiary:
            return AppTheme::txtTertiary(w);
        case Ink::error:
            return AppTheme::tokens(w).statusDanger;
        case Ink::primary:
            break;
        }
        return AppTheme::txtPrimary(w);
    });
    label->setWordWrap(true);
    return label;
}

QWidget* doneTrailing(bool skipped, const QString& text)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("research-done-mark"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    if (skipped) {
        row->addWidget(new LineIconView(AppIcons::arrowRight, 16, &AppTheme::txtTertiary));
    } else {
        row->addWidget(new LineIconView(AppIcons::check, 16, &researchMarkAccent));
    }
    auto* caption = label(text, TextStyles::labelSmall, Ink::tertiary);
    caption->setWordWrap(false);
    row->addWidget(caption);
    return box;
}

} // namespace ResearchUi

// ---- piece controls ---------------------------------------------------------------------

ResearchPieceControls::ResearchPieceControls(std::function<void()> onAnswer,
                                             std::function<void()> onRetry,
                                             std::function<void()> onSkip, QWidget* parent)
    : QWidget(parent)
    , m_onAnswer(std::move(onAnswer))
    , m_onRetry(std::move(onRetry))
    , m_onSkip(std::move(onSkip))
{
    setObjectName(QStringLiteral("research-piece-controls"));
    auto* column = researchColumn(this, 0);
    const auto answerButton = [this] {
        auto* answer = new PrimaryButton(QStringLiteral("Answer"), [this] {
            if (m_onAnswer) {
                m_onAnswer();
            }
        });
        answer->setObjectName(QStringLiteral("research-answer"));
        answer->setAccessibleName(QStringLiteral("Answer"));
        answer->setHeight(44);
        return answer;
    };

    m_wideRow = new QWidget;
    auto* wrap = new WrapLayout(m_wideRow, 12, 8);
    wrap->addWidget(answerButton());
    wrap->addWidget(researchTextAction(QStringLiteral("Try again"), m_onRetry,
                                       QStringLiteral("research-retry")));
    wrap->addWidget(researchTextAction(QStringLiteral("Skip for now"), m_onSkip,
                                       QStringLiteral("research-skip")));
    column->addWidget(m_wideRow);

    m_narrowRow = new QWidget;
    auto* narrow = new QHBoxLayout(m_narrowRow);
    narrow->setContentsMargins(0, 0, 0, 0);
    narrow->setSpacing(8);
    narrow->addWidget(answerButton());
    auto* more = new TextActionButton(
        new LineIconView(AppIcons::moreHorizontal, 18, &AppTheme::txtSecondary),
        [this] { openMoreMenu(); });
    more->setObjectName(QStringLiteral("research-more"));
    more->setAccessibleName(QStringLiteral("More"));
    m_kebab = more;
    narrow->addWidget(more);
    narrow->addStretch(1);
    column->addWidget(m_narrowRow);
    m_narrowRow->hide();
}

void ResearchPieceControls::openMoreMenu()
{
    QList<ElegantPopupItem> items;
    ElegantPopupItem retry;
    retry.value = QStringLiteral("retry");
    retry.label = QStringLiteral("Try again");
    retry.icon = AppIcons::refreshCw;
    retry.enabled = static_cast<bool>(m_onRetry);
    items.append(retry);
    ElegantPopupItem skip;
    skip.value = QStringLiteral("skip");
    skip.label = QStringLiteral("Skip for now");
    skip.icon = AppIcons::arrowRight;
    items.append(skip);
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    (void)showElegantPopup(
        m_kebab, items, this,
        [this](const QVariant& value) {
            if (value.toString() == QLatin1String("retry") && m_onRetry) {
                m_onRetry();
            } else if (value.toString() == QLatin1String("skip") && m_onSkip) {
                m_onSkip();
            }
        },
        options);
}

void ResearchPieceControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidth(event->size().width());
}

void ResearchPieceControls::applyWidth(int width)
{
    const bool wide = width >= ZoomScope::pxi(this, kWideFrom);
    if (wide == m_wide) {
        return;
    }
    m_wide = wide;
    m_wideRow->setVisible(wide);
    m_narrowRow->setVisible(!wide);
}

// ---- section card -----------------------------------------------------------------------

namespace {

ElegantTone researchToneOf(ResearchPieceState state)
{
    switch (state) {
    case ResearchPieceState::lookingIntoIt:
        return ElegantTone::neutral;
    case ResearchPieceState::good:
        return ElegantTone::success;
    case ResearchPieceState::thin:
        return ElegantTone::warning;
    case ResearchPieceState::couldNotFind:
    case ResearchPieceState::troubleLoading:
        break;
    }
    return ElegantTone::critical;
}

QWidget* researchSectionBody(const ResearchSectionState& section, const QString& pieceId)
{
    switch (section.status) {
    case ResearchSectionState::Status::loading: {
        // The outline of a findings list, sweeping while the piece is generated.
        auto* placeholder = new QWidget;
        placeholder->setObjectName(QStringLiteral("research-section-loading"));
        placeholder->setAccessibleName(QStringLiteral("Loading"));
        auto* bars = researchColumn(placeholder, 10);
        bars->addWidget(new ShimmerLoader(std::nullopt, 14, 6));
        bars->addWidget(new ShimmerLoader(420.0, 14, 6));
        bars->addWidget(new ShimmerLoader(280.0, 14, 6));
        return placeholder;
    }
    case ResearchSectionState::Status::error: {
        const QString message = section.message.value_or(QString());
        if (message.isEmpty()) {
            return nullptr;
        }
        auto* line = ResearchUi::label(message, TextStyles::cardText, ResearchUi::Ink::tertiary);
        line->setObjectName(QStringLiteral("research-section-message"));
        return line;
    }
    case ResearchSectionState::Status::ready:
        break;
    }
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("research-editor-") + pieceId);
    field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    field->setMinLines(4);
    field->setMaxLines(14);
    field->setHintText(QString::fromUtf8(ResearchSectionCard::kEditorHint));
    field->setAccessibleName(QStringLiteral("Findings"));
    TextController* controller = section.controller;
    if (controller) {
        field->setText(controller->text());
        QObject::connect(field, &ElegantTextField::textEdited, controller,
                         [controller](const QString& value) { controller->setText(value); });
        QObject::connect(controller, &TextController::textChanged, field,
                         [field](const QString& value) {
                             if (field->text() != value) {
                                 field->setText(value);
                             }
                         });
    }
    return field;
}

} // namespace

ResearchSectionCard::ResearchSectionCard(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("research-section-") + m_params.piece.id);
    const ResearchPieceState state = m_params.section.pieceState();
    const ResearchPieceCopy copy = ResearchPieceCopy::of(state);
    const bool needsChoice = m_params.section.needsChoice();

    auto* header =
        ResearchUi::label(m_params.piece.title, TextStyles::titleMediumStrong.withWeight(700));
    header->setObjectName(QStringLiteral("research-section-title"));

    auto* body = new QWidget;
    auto* column = researchColumn(body, 10);
    if (m_params.piece.description && !m_params.piece.description->isEmpty()) {
        column->addWidget(ResearchUi::label(*m_params.piece.description, TextStyles::cardText,
                                            ResearchUi::Ink::secondary));
    }
    if (copy.line) {
        auto* line =
            ResearchUi::label(*copy.line, TextStyles::cardText, ResearchUi::Ink::secondary);
        line->setObjectName(QStringLiteral("research-section-line"));
        column->addWidget(line);
    }
    if (QWidget* inner = researchSectionBody(m_params.section, m_params.piece.id)) {
        column->addWidget(inner);
    }
    auto* looksRight = researchTextAction(QStringLiteral("Looks right"), m_params.onConfirm,
                                          QStringLiteral("research-looks-right"));
    m_looksRight = researchRightAligned({looksRight});
    column->addWidget(m_looksRight);
    if (needsChoice) {
        column->addWidget(new ResearchPieceControls(
            m_params.onAnswer, m_params.retryOffered ? m_params.onRetry : std::function<void()>{},
            m_params.onSkip));
    }

    ElegantAccordion::Options options;
    options.expanded = isOpen();
    options.initiallyExpanded = isOpen();
    options.accessibleName = m_params.piece.title;
    if (m_params.confirmed) {
        options.trailing = ResearchUi::doneTrailing(false, QStringLiteral("Looks right"));
    } else if (m_params.skipped) {
        options.trailing = ResearchUi::doneTrailing(true, QStringLiteral("Skipped for now"));
    } else {
        auto* chip = new ElegantToneChip(copy.chipLabel, researchToneOf(state), false);
        chip->setObjectName(QStringLiteral("research-section-chip"));
        options.trailing = chip;
    }
    if (needsChoice && isOpen()) {
        options.accentColor = elegantToneColor(researchToneOf(state));
    }
    if (!isOpen()) {
        researchBlockFocus(body);
    }
    m_accordion = new ElegantAccordion(header, body, options);
    connect(m_accordion, &ElegantAccordion::expansionChanged, this, [this] { headerTapped(); });
    auto* layout = researchColumn(this, 0);
    layout->addWidget(m_accordion);

    if (TextController* controller = m_params.section.controller) {
        connect(controller, &TextController::textChanged, this, [this] { refreshLooksRight(); });
    }
    refreshLooksRight();
}

bool ResearchSectionCard::showsLooksRight() const
{
    const ResearchSectionState& section = m_params.section;
    return section.status == ResearchSectionState::Status::ready && section.baseline &&
           section.controller && section.controller->text() == *section.baseline;
}

void ResearchSectionCard::refreshLooksRight()
{
    m_looksRight->setVisible(showsLooksRight() && isOpen());
}

void ResearchSectionCard::headerTapped()
{
    if (m_params.confirmed) {
        if (m_params.onUnconfirm) {
            m_params.onUnconfirm();
        }
    } else if (m_params.skipped) {
        if (m_params.onUnskip) {
            m_params.onUnskip();
        }
    }
}

QWidget* researchCompactPieceRow(const QString& title, bool skipped, const QString& statusLabel,
                                 std::function<void()> onTap)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    if (skipped) {
        row->addWidget(new LineIconView(AppIcons::arrowRight, 16, &AppTheme::txtTertiary));
    } else {
        row->addWidget(new LineIconView(AppIcons::check, 16, &researchMarkAccent));
    }
    auto* name = ResearchUi::label(title, TextStyles::rowTitle);
    row->addWidget(name, 1);
    auto* status =
        ResearchUi::label(statusLabel, TextStyles::labelSmall, ResearchUi::Ink::tertiary);
    status->setObjectName(QStringLiteral("research-locked-status"));
    status->setWordWrap(false);
    row->addWidget(status);
    auto* card = new ElegantCard(inner);
    card->setRadius(6);
    card->setOnTap(std::move(onTap));
    card->setAccessibleName(title + QStringLiteral(", ") + statusLabel);
    return card;
}

ElegantAccordion* researchChapterAccordion(const QString& title, bool done,
                                           const QString& doneLabel, bool holdOpen,
                                           std::function<void()> onReopen, QWidget* body)
{
    const bool open = holdOpen || !done;
    auto* header = ResearchUi::label(title, TextStyles::titleMediumStrong.withWeight(700));
    ElegantAccordion::Options options;
    options.expanded = open;
    options.initiallyExpanded = open;
    options.accessibleName = title;
    if (done && !holdOpen) {
        options.trailing = ResearchUi::doneTrailing(false, doneLabel);
        researchBlockFocus(body);
    }
    auto* accordion = new ElegantAccordion(header, body, options);
    QObject::connect(accordion, &ElegantAccordion::expansionChanged, accordion,
                     [open, onReopen = std::move(onReopen)] {
                         if (!open && onReopen) {
                             onReopen();
                         }
                     });
    return accordion;
}

QWidget* researchHeroHeader()
{
    auto* box = new QWidget;
    auto* column = researchColumn(box, 4);
    auto* title = ResearchUi::label(QStringLiteral("Here's your playbook so far"),
                                    TextStyles::headlineMedium);
    title->setObjectName(QStringLiteral("research-hero-title"));
    column->addWidget(title);
    column->addWidget(ResearchUi::label(
        QStringLiteral("This is the business playbook the engine will run on, and it's being "
                       "built as we read up on you. Open a part below, skim it, fix anything "
                       "wrong, and add what we missed."),
        TextStyles::bodySmall, ResearchUi::Ink::secondary));
    return box;
}

QWidget* researchInitErrorView(const QString& error, std::function<void()> onRetry)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("research-init-error"));
    auto* column = researchColumn(box, 0);
    column->setContentsMargins(0, 40, 0, 40);
    auto* title = ResearchUi::label(QStringLiteral("We couldn't load your research yet."),
                                    TextStyles::headlineSmall);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(8);
    auto* detail = new ClampedTextLabel(error, TextStyles::cardText, &AppTheme::txtTertiary, 3);
    detail->setObjectName(QStringLiteral("research-init-error-text"));
    column->addWidget(detail, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* retry = new PrimaryButton(QStringLiteral("Retry"), std::move(onRetry));
    retry->setObjectName(QStringLiteral("research-init-retry"));
    retry->setAccessibleName(QStringLiteral("Retry"));
    retry->setHeight(44);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    return box;
}

// ---- shared text box --------------------------------------------------------------------

ResearchSharedTextbox::ResearchSharedTextbox(TextController* text, VoiceDictationController* voice,
                                             QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("research-shared-box"));
    auto* column = researchColumn(this, 8);
    column->addWidget(
        ResearchUi::label(QStringLiteral("Anything we missed across all of the above?"),
                          TextStyles::titleMediumStrong, ResearchUi::Ink::secondary));
    const TranscriptionState state = voice ? voice->state() : TranscriptionState::idle;
    const bool recording = state == TranscriptionState::recording;
    const bool busy = state == TranscriptionState::connecting ||
                      state == TranscriptionState::stopping ||
                      state == TranscriptionState::transcribing;
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (recording) {
        auto* gap = new QWidget;
        gap->setObjectName(QStringLiteral("research-free-text-recording"));
        gap->setMinimumHeight(ZoomScope::pxi(this, 48));
        row->addWidget(gap, 1, Qt::AlignBottom);
    } else {
        auto* field = new ElegantTextField;
        field->setObjectName(QStringLiteral("research-page-free-text"));
        field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
        field->setMinLines(1);
        field->setMaxLines(3);
        field->setHintText(QString::fromUtf8(kHint));
        field->setAccessibleName(QStringLiteral("Anything we missed"));
        if (text) {
            field->setText(text->text());
            connect(field, &ElegantTextField::textEdited, text,
                    [text](const QString& value) { text->setText(value); });
            connect(text, &TextController::textChanged, field, [field](const QString& value) {
                if (field->text() != value) {
                    field->setText(value);
                }
            });
        }
        m_field = field;
        row->addWidget(field, 1, Qt::AlignBottom);
    }
    const auto micColor = [recording, busy](const QWidget* w) {
        return recording || busy ? researchLinkColor(w) : AppTheme::txtTertiary(w);
    };
    QWidget* glyph = nullptr;
    if (busy) {
        glyph = new IndeterminateSpinner(16, 2);
    } else {
        glyph = new LineIconView(recording ? AppIcons::square : AppIcons::mic, 20, micColor);
    }
    QPointer<VoiceDictationController> dictation(voice);
    auto* mic = new TextActionButton(glyph, [dictation] {
        if (dictation) {
            dictation->toggle();
        }
    });
    mic->setObjectName(QStringLiteral("research-mic"));
    mic->setAccessibleName(recording ? QStringLiteral("Stop dictation")
                                     : QStringLiteral("Dictate"));
    mic->setPadding(QMarginsF(12, 12, 12, 16));
    mic->setRadius(CornerRadii::all(8));
    m_mic = mic;
    row->addWidget(mic, 0, Qt::AlignBottom);
    auto* card = new ElegantCard(inner);
    card->setRadius(16);
    card->setElevation(ElegantElevation::flat);
    column->addWidget(card);
}

// ---- competitors chapter ----------------------------------------------------------------

QString ResearchCompetitorsChapter::titleCasePlatform(const QString& platform)
{
    if (platform.isEmpty()) {
        return platform;
    }
    const QString lower = platform.toLower();
    if (lower == QLatin1String("youtube")) {
        return QStringLiteral("YouTube");
    }
    return lower.left(1).toUpper() + lower.mid(1);
}

QString ResearchCompetitorsChapter::stripUrlScheme(const QString& url)
{
    static const QRegularExpression scheme(QStringLiteral("^https?://"));
    static const QRegularExpression slash(QStringLiteral("/$"));
    QString out = url;
    out.remove(scheme);
    out.remove(slash);
    return out;
}

QString ResearchCompetitorsChapter::headlineFor(const CompetitorOutcomeEntry& outcome)
{
    const QString& name = outcome.name;
    if (outcome.status == QLatin1String("no-handles")) {
        return QStringLiteral("I know ") + name +
               QStringLiteral(" by name, but not their accounts.");
    }
    if (outcome.status == QLatin1String("failed")) {
        return QStringLiteral("I couldn't start watching ") + name + u'.';
    }
    if (outcome.status == QLatin1String("partial")) {
        QStringList platforms;
        for (const QString& platform : outcome.platformsResolved) {
            platforms.append(titleCasePlatform(platform));
        }
        return QStringLiteral("I'm watching ") + name + QStringLiteral(" on ") +
               platforms.join(QStringLiteral(" and ")) + QStringLiteral(", but not everywhere.");
    }
    return QStringLiteral("I'm watching ") + name + u'.';
}

QString ResearchCompetitorsChapter::platformChipText(const CompetitorPlatformHandle& handle)
{
    QString text = titleCasePlatform(handle.platform);
    if (!handle.handle.isEmpty()) {
        text += QStringLiteral(" · @") + handle.handle;
    }
    return text;
}

namespace {

QWidget* researchCompetitorCard(const CompetitorProposalEntry& proposal, bool selected,
                                std::function<void()> onToggle, bool striped)
{
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* tick = new ElegantTickBox(selected, &researchMarkAccent);
    tick->setObjectName(QStringLiteral("research-competitor-tick"));
    tick->setAccessibleName(proposal.name);
    tick->setEnabled(static_cast<bool>(onToggle));
    if (onToggle) {
        QObject::connect(tick, &ElegantTickBox::toggled, tick, [onToggle](bool) { onToggle(); });
    }
    row->addWidget(tick, 0, Qt::AlignTop);
    auto* texts = new QWidget;
    auto* column = researchColumn(texts, 4);
    auto* name = ResearchUi::label(proposal.name, TextStyles::rowTitle);
    name->setObjectName(QStringLiteral("research-competitor-name"));
    column->addWidget(name);
    if (!proposal.angle.isEmpty()) {
        column->addWidget(
            ResearchUi::label(proposal.angle, TextStyles::cardText, ResearchUi::Ink::secondary));
    }
    if (!proposal.platforms.isEmpty()) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(chips, 6, 6);
        for (const CompetitorPlatformHandle& handle : proposal.platforms) {
            auto* chip = new TintedBadge(ResearchCompetitorsChapter::platformChipText(handle),
                                         TextStyles::smallAction, &AppTheme::txtSecondary);
            chip->setObjectName(QStringLiteral("research-platform-chip"));
            wrap->addWidget(chip);
        }
        column->addWidget(chips);
    }
    if (proposal.website) {
        auto* site = new QWidget;
        auto* siteRow = new QHBoxLayout(site);
        siteRow->setContentsMargins(0, 0, 0, 0);
        siteRow->setSpacing(4);
        siteRow->addWidget(new LineIconView(AppIcons::link, 12, &AppTheme::txtTertiary));
        auto* url = ResearchUi::label(ResearchCompetitorsChapter::stripUrlScheme(*proposal.website),
                                      TextStyles::note, ResearchUi::Ink::tertiary);
        url->setObjectName(QStringLiteral("research-competitor-website"));
        url->setWordWrap(false);
        siteRow->addWidget(url, 1);
        column->addWidget(site);
    }
    row->addWidget(texts, 1);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("research-competitor-card"));
    card->setElevation(ElegantElevation::flat);
    if (selected) {
        card->setAccent(AppTheme::tokens(card).brand);
    } else if (striped) {
        card->setElevation(ElegantElevation::flat);
    }
    card->setAccessibleName(proposal.name);
    card->setOnTap(onToggle);
    card->setEnabled(static_cast<bool>(onToggle));
    return card;
}

} // namespace

ResearchCompetitorsChapter::ResearchCompetitorsChapter(Params params, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("research-competitors-chapter"));
    auto* column = researchColumn(this, 10);
    if (params.proposals.isEmpty()) {
        column->addWidget(ResearchUi::label(QString::fromUtf8(kNoProposals), TextStyles::cardText,
                                            ResearchUi::Ink::secondary));
        return;
    }
    column->addWidget(ResearchUi::label(QString::fromUtf8(kIntro), TextStyles::cardText,
                                        ResearchUi::Ink::secondary));
    for (int i = 0; i < params.proposals.size(); ++i) {
        const CompetitorProposalEntry& proposal = params.proposals.at(i);
        std::function<void()> toggle;
        if (!params.saving && params.onToggle) {
            toggle = [onToggle = params.onToggle, id = proposal.id] { onToggle(id); };
        }
        column->addWidget(researchCompetitorCard(proposal, params.selectedIds.contains(proposal.id),
                                                 std::move(toggle), i % 2 == 1));
    }
    if (params.saveError) {
        auto* error = ResearchUi::label(QString::fromUtf8(kSaveFailed), TextStyles::cardText,
                                        ResearchUi::Ink::error);
        error->setObjectName(QStringLiteral("research-competitors-error"));
        column->addWidget(error);
    }
    QList<const CompetitorOutcomeEntry*> unclean;
    for (const CompetitorOutcomeEntry& outcome : params.outcomes) {
        if (!outcome.isClean()) {
            unclean.append(&outcome);
        }
    }
    if (!unclean.isEmpty()) {
        auto* notices = new QWidget;
        notices->setObjectName(QStringLiteral("research-outcome-notices"));
        auto* noticeColumn = researchColumn(notices, 4);
        for (const CompetitorOutcomeEntry* outcome : unclean) {
            const bool tracked = outcome->status == QLatin1String("tracked");
            auto* headline =
                ResearchUi::label(headlineFor(*outcome), TextStyles::cardText,
                                  tracked ? ResearchUi::Ink::secondary : ResearchUi::Ink::error);
            headline->setObjectName(QStringLiteral("research-outcome-headline"));
            noticeColumn->addWidget(headline);
            for (const QString& reason : outcome->platformsFailed) {
                noticeColumn->addWidget(
                    ResearchUi::label(reason, TextStyles::note, ResearchUi::Ink::tertiary));
            }
            if (outcome->identityWarning) {
                noticeColumn->addWidget(ResearchUi::label(
                    *outcome->identityWarning, TextStyles::note, ResearchUi::Ink::tertiary));
            }
        }
        noticeColumn->addWidget(ResearchUi::label(QString::fromUtf8(kConnectionsLine),
                                                  TextStyles::note, ResearchUi::Ink::tertiary));
        column->addWidget(notices);
    }
    std::function<void()> approve;
    if (!params.saving) {
        approve = params.onApprove;
    }
    column->addWidget(
        researchRightAligned({researchTextAction(QStringLiteral("Looks right"), std::move(approve),
                                                 QStringLiteral("research-competitors-approve"))}));
}

QWidget* ResearchCompetitorsChapter::card(const CompetitorProposalEntry& proposal, bool selected,
                                          std::function<void()> onToggle, bool striped)
{
    return researchCompetitorCard(proposal, selected, std::move(onToggle), striped);
}

// ---- operates chapter -------------------------------------------------------------------

namespace {

QWidget* researchSingleLocationConfirm(const ResearchOperatesChapter::Params& params)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("research-single-location"));
    auto* column = researchColumn(box, 12);
    auto* top = new QWidget;
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new LineIconView(AppIcons::pin, 20, &researchMarkAccent), 0, Qt::AlignTop);
    const QString question = params.description.isEmpty()
                                 ? QString::fromUtf8(ResearchOperatesChapter::kDefaultQuestion)
                                 : params.description;
    auto* text = ResearchUi::label(question, TextStyles::cardText);
    text->setObjectName(QStringLiteral("research-single-question"));
    row->addWidget(text, 1);
    column->addWidget(top);
    if (params.saveError) {
        auto* error =
            ResearchUi::label(QString::fromUtf8(ResearchOperatesChapter::kSingleSaveFailed),
                              TextStyles::cardText, ResearchUi::Ink::error);
        error->setObjectName(QStringLiteral("research-operates-error"));
        column->addWidget(error);
    }
    std::function<void()> expand;
    std::function<void()> confirm;
    if (!params.saving) {
        expand = params.onExpandToList;
        confirm = params.onConfirmSingleLocation;
    }
    auto* more = researchTextAction(QStringLiteral("Actually, I have more locations"),
                                    std::move(expand), QStringLiteral("research-more-locations"));
    const QString label =
        params.saving ? QStringLiteral("Saving...") : QStringLiteral("Yes, just one place");
    auto* yes = new PrimaryButton(label, confirm);
    yes->setObjectName(QStringLiteral("research-one-place"));
    yes->setAccessibleName(label);
    yes->setEnabled(static_cast<bool>(confirm));
    auto* actions = new QWidget;
    auto* wrap = new WrapLayout(actions, 8, 8);
    wrap->addWidget(more);
    wrap->addWidget(yes);
    auto* right = new QHBoxLayout;
    right->addStretch(1);
    right->addWidget(actions);
    column->addLayout(right);
    return box;
}

QWidget* researchLocationRow(OperatesLocationRow* row, int index, bool removable,
                             const ResearchOperatesChapter::Params& params)
{
    auto* inner = new QWidget;
    auto* column = researchColumn(inner, 8);
    auto* line = new QWidget;
    auto* lineRow = new QHBoxLayout(line);
    lineRow->setContentsMargins(0, 0, 0, 0);
    lineRow->setSpacing(8);
    lineRow->addWidget(new LineIconView(AppIcons::pin, 18, &AppTheme::txtSecondary));
    auto* field = new ElegantTextField;
    field->setObjectName(QStringLiteral("research-location-") + QString::number(index));
    const QString hint =
        index == 0 ? QStringLiteral("Main location name") : QStringLiteral("Location name");
    field->setHintText(hint);
    field->setAccessibleName(hint);
    TextController* controller = row->controller();
    field->setText(controller->text());
    QObject::connect(field, &ElegantTextField::textEdited, controller,
                     [controller](const QString& value) { controller->setText(value); });
    lineRow->addWidget(field, 1);
    if (removable) {
        auto* remove =
            new TextActionButton(new LineIconView(AppIcons::close, 16, &AppTheme::txtTertiary),
                                 [onRemove = params.onRemoveRow, index] {
                                     if (onRemove) {
                                         onRemove(index);
                                     }
                                 });
        remove->setObjectName(QStringLiteral("research-location-remove"));
        remove->setAccessibleName(QStringLiteral("Remove location"));
        lineRow->addWidget(remove);
    }
    column->addWidget(line);
    TintedChoiceChip::Content chip;
    chip.label = QStringLiteral("Head office");
    chip.icon = row->isHq() ? AppIcons::circleCheck : AppIcons::circle;
    chip.selected = row->isHq();
    chip.tint = AppTheme::tokens(line).accent.rgba();
    chip.radius = 14;
    auto* hq = new TintedChoiceChip(chip, [onToggle = params.onToggleHq, index] {
        if (onToggle) {
            onToggle(index);
        }
    });
    hq->setObjectName(QStringLiteral("research-location-hq"));
    column->addWidget(hq, 0, Qt::AlignLeft);
    auto* card = new ElegantCard(inner);
    card->setElevation(ElegantElevation::flat);
    return card;
}

} // namespace

QWidget* ResearchOperatesChapter::locationRow(OperatesLocationRow* row, int index, bool removable,
                                              const Params& params)
{
    return researchLocationRow(row, index, removable, params);
}

ResearchOperatesChapter::ResearchOperatesChapter(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("research-operates-chapter"));
    auto* column = researchColumn(this, 10);
    if (m_params.singleLocationMode) {
        column->addWidget(researchSingleLocationConfirm(m_params));
        return;
    }
    if (!m_params.description.isEmpty()) {
        column->addWidget(ResearchUi::label(m_params.description, TextStyles::cardText,
                                            ResearchUi::Ink::secondary));
    }
    const qsizetype count = m_params.rows.size();
    for (int i = 0; i < count; ++i) {
        OperatesLocationRow* row = m_params.rows.at(i);
        column->addWidget(researchLocationRow(row, i, count >= 2, m_params));
        connect(row->controller(), &TextController::textChanged, this, [this] {
            refreshApprove();
            if (m_params.onRowChanged) {
                m_params.onRowChanged();
            }
        });
    }
    if (count < m_params.maxLocations) {
        auto* add = new PrimaryButton(ButtonStyles::quiet, QStringLiteral("Add location"),
                                      m_params.onAddRow);
        add->setObjectName(QStringLiteral("research-add-location"));
        add->setAccessibleName(QStringLiteral("Add location"));
        add->setAppIcon(AppIcons::plus);
        add->setWidth(PrimaryButton::kFill);
        column->addWidget(add);
    }
    if (m_params.saveError) {
        auto* error = ResearchUi::label(QString::fromUtf8(kListSaveFailed), TextStyles::cardText,
                                        ResearchUi::Ink::error);
        error->setObjectName(QStringLiteral("research-operates-error"));
        column->addWidget(error);
    }
    auto* approve = researchTextAction(QStringLiteral("Looks right"), m_params.onApprove,
                                       QStringLiteral("research-operates-approve"));
    m_approve = approve;
    column->addWidget(researchRightAligned({approve}));
    refreshApprove();
}

void ResearchOperatesChapter::refreshApprove()
{
    if (!m_approve) {
        return;
    }
    bool named = false;
    for (const OperatesLocationRow* row : m_params.rows) {
        named = named || row->hasName();
    }
    m_approve->setEnabled(named && m_params.onApprove);
}
