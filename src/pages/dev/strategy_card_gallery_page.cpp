#include "pages/dev/strategy_card_gallery_page.h"

#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/ui/elegant/tinted_choice_chip.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "theme/zoom_scope.h"
#include "widgets/chat/strategy_draft_ratification_card_v3.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr double kGalleryMaxWidth = 720;

// The first sample: one multi-handle cohort, one daily decision with two actions.
constexpr const char* kCohortDraft = R"json({
  "narrative": "Grow @maya.builds on LinkedIn on four content pillars: AI for operators, contrarian takes, founder meta and the builder register. One long-form post goes out every Wednesday; every day I engage under the posts of operator-class founder voices, and a watching rule surfaces their fresh posts so you can leave sharp, specific comments while they are still new. At your current follower count steady visibility with the right people matters more than the polish of any single post.",
  "conversationId": "",
  "goalSummary": "10K followers on LinkedIn by end of 2026",
  "subjects": [{
    "proposalId": "subj-1",
    "proposedName": "AI founder operators on LinkedIn (Priya Raman / Tomas Novak / Lena Ortiz / Dev Kapoor)",
    "category": "COHORT",
    "reasoning": "Maya should engage under these founders' posts consistently: commenting there compounds visibility with exactly the right audience on LinkedIn.",
    "identifiers": {"linkedin": ["priyaraman", "tomasnovak", "lenaortiz", "devkapoor", "operatorjules"]}
  }],
  "decisions": [{
    "proposalId": "dec-1",
    "name": "Engage under operator-class founders",
    "templateKey": "engagement-watch",
    "cadence": {"requested": "daily", "clampedMinutes": 1440},
    "boundTo": ["keyword:agentic AI", "keyword:AI Chief of Staff", "keyword:bootstrapped founders", "keyword:Political tech India", "keyword:operator intelligence", "keyword:contrarian AI takes"],
    "actions": [
      {"prose": "Draft a sharp, specific LinkedIn comment in Maya's voice that adds one concrete point to the post; it waits as a pending action for your review before anything is posted.", "relevanceScore": 9},
      {"prose": "Save a private note flagging the post as worth quoting or referencing in an upcoming LinkedIn long-form. No public response yet.", "relevanceScore": 5}
    ]
  }],
  "routines": []
})json";

// The second sample: handles and keywords, two decisions (one without actions), two routines.
constexpr const char* kCrossChannelDraft = R"json({
  "narrative": "A two-channel narrative push — LinkedIn for B2B founder reach, Twitter for builder-register contrarian register — with a Tuesday LinkedIn long-form, a Friday plan-landed verification, and a watch on competitor positioning moves so I can flag drift before it compounds. Expect 2-3 PendingActions a week.",
  "conversationId": "",
  "goalSummary": "Compound B2B operator audience across LinkedIn + Twitter",
  "subjects": [{
    "proposalId": "subj-2a",
    "proposedName": "Operator-class B2B founders",
    "category": "COHORT",
    "reasoning": "The exact audience whose endorsement compounds; engaging under their posts converts faster than original posting.",
    "identifiers": {
      "linkedin": ["priyaraman", "tomasnovak", "lenaortiz"],
      "twitter": ["priya_ops", "tnovak", "lena_builds"],
      "keywords": ["agentic systems", "B2B distribution", "founder economics"]
    }
  }],
  "decisions": [
    {
      "proposalId": "dec-2a",
      "name": "Engage under the cohort",
      "templateKey": "engagement-watch",
      "cadence": {"requested": "hourly", "clampedMinutes": 60},
      "boundTo": ["subject:subj-2a"],
      "actions": [{"prose": "Draft a measured, additive LinkedIn comment in Maya's voice; it waits as a pending action for your review.", "relevanceScore": 8}]
    },
    {
      "proposalId": "dec-2b",
      "name": "Watch competitor positioning",
      "templateKey": "keyword-watch",
      "cadence": {"requested": "daily", "clampedMinutes": 1440},
      "boundTo": ["keyword:AI EA", "keyword:operator copilot", "keyword:agentic ops"],
      "actions": []
    }
  ],
  "routines": [
    {"routineType": "Tuesday LinkedIn long-form draft", "description": "Drafts a 200-300 word LinkedIn post in your voice anchored in Quobel positioning; surfaces as PendingAction.", "cadence": "Every Tuesday 09:00 IST"},
    {"routineType": "Friday plan-landed verification", "description": "Checks Tuesday post + week's commitments landed; surfaces a PendingAction with a re-plan prompt if either is missing.", "cadence": "Every Friday 18:00 IST"}
  ]
})json";

StrategyDraftPayloadV1 galleryDraft(const char* text)
{
    std::optional<StrategyDraftPayloadV1> draft =
        StrategyDraftPayloadV1::fromJson(nlohmann::ordered_json::parse(text));
    Q_ASSERT(draft);
    return draft ? *draft : StrategyDraftPayloadV1(StrategyDraftPayloadV1::Fields{});
}

// The notes of a sample: italics on a faintly tinted rounded box.
class GalleryNotes final : public QWidget {
public:
    explicit GalleryNotes(const QString& text)
    {
        auto* rows = new QVBoxLayout(this);
        const int pad = ZoomScope::pxi(this, 14);
        rows->setContentsMargins(pad, pad, pad, pad);
        auto* label = new StyledTextLabel(text, AppTheme::bodySmall, LabelStyles::muted);
        label->setWordWrap(true);
        rows->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::withOpacity(AppTheme::tokens(this).accent, 0.06));
        const double r = ZoomScope::px(this, 10);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

// The short message at the bottom of the page.
class GalleryMessage final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::tokens(this).txtPrimary);
        const double r = ZoomScope::px(this, 8);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }
};

// Centres `widget` in a row, at most kGalleryMaxWidth wide.
QWidget* galleryBand(QWidget* widget)
{
    auto* band = new QWidget;
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(0, 0, 0, 0);
    widget->setMaximumWidth(ZoomScope::pxi(band, kGalleryMaxWidth));
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(1);
    row->addWidget(widget, 8);
    row->addStretch(1);
    return band;
}

} // namespace

const QList<StrategyCardGalleryPage::Sample>& StrategyCardGalleryPage::samples()
{
    static const QList<Sample> list{
        {u"LinkedIn — operator-class cohort"_s, galleryDraft(kCohortDraft),
         u"Mirrors the 10K LinkedIn goal screenshot — one multi-handle COHORT Subject, one "
         "Decision with two Actions (1 day cadence, P1 priority), no routines, no playbook "
         "attachments."_s},
        {u"Cross-channel — accounts + keywords + routines"_s, galleryDraft(kCrossChannelDraft),
         u"Stress test: COHORT Subject with handles + keyword chips, two Decisions (one with "
         "Actions, one without), two scheduled Routines. Use to validate that the section "
         "dividers, cadence chips, and Action nesting hold up under load."_s},
    };
    return list;
}

StrategyCardGalleryPage::StrategyCardGalleryPage(QWidget* parent)
    : QWidget(parent)
{
    auto* body = new QWidget;
    m_content = new QVBoxLayout(body);
    const int pad = ZoomScope::pxi(this, 20);
    m_content->setContentsMargins(pad, pad, pad, pad * 2);
    m_content->setSpacing(ZoomScope::pxi(this, 16));

    ScreenFrame* frame =
        ScreenFrame::install(this, {.title = u"Strategy card — design sandbox"_s,
                                    .maxContentWidth = AppScaffold::kNoWidthLimit,
                                    .scrollable = true,
                                    .states = {.content = [body] { return body; }}});
    frame->states()->showContent();

    m_message = new GalleryMessage;
    m_message->setParent(this);
    auto* messageRow = new QHBoxLayout(m_message);
    messageRow->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 10),
                                   ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 10));
    m_messageText = new StyledTextLabel({}, AppTheme::labelMedium,
                                        [](const QWidget* w) { return AppTheme::tokens(w).bg; });
    messageRow->addWidget(m_messageText);
    m_message->hide();
    m_messageTimer = new QTimer(this);
    m_messageTimer->setSingleShot(true);
    m_messageTimer->setInterval(1000);
    connect(m_messageTimer, &QTimer::timeout, m_message, &QWidget::hide);
    rebuild();
}

void StrategyCardGalleryPage::select(int index)
{
    if (index < 0 || index >= samples().size() || index == m_selected) {
        return;
    }
    m_selected = index;
    rebuild();
}

QString StrategyCardGalleryPage::message() const
{
    return m_message->isVisible() || m_messageTimer->isActive() ? m_messageText->text() : QString();
}

void StrategyCardGalleryPage::rebuild()
{
    while (QLayoutItem* item = m_content->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    m_chips.clear();
    auto* picker = new QWidget;
    auto* flow = new WrapLayout(picker, 8, 8);
    const QRgb accent = AppTheme::tokens(this).accent.rgba();
    for (int i = 0; i < samples().size(); ++i) {
        auto* chip = new TintedChoiceChip(
            {.label = samples().at(i).label, .selected = i == m_selected, .tint = accent},
            [this, i] { select(i); });
        chip->setAccessibleName(samples().at(i).label);
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    m_content->addWidget(galleryBand(picker));
    const Sample& sample = samples().at(m_selected);
    m_card = new StrategyDraftRatificationCardV3(
        sample.draft, false, [this] { showMessage(u"Lock it in tapped"_s); },
        [this] { showMessage(u"Tweak something tapped"_s); });
    m_content->addWidget(galleryBand(m_card));
    if (!sample.notes.trimmed().isEmpty()) {
        auto* notes = new GalleryNotes(sample.notes);
        m_notes = notes;
        m_content->addWidget(galleryBand(notes));
    }
    m_content->addStretch(1);
}

void StrategyCardGalleryPage::showMessage(const QString& text)
{
    m_messageText->setText(text);
    m_message->show();
    m_message->raise();
    placeMessage();
    m_messageTimer->start();
}

void StrategyCardGalleryPage::placeMessage()
{
    const QSize hint = m_message->sizeHint();
    const int margin = ZoomScope::pxi(this, 16);
    m_message->setGeometry((width() - hint.width()) / 2, height() - hint.height() - margin,
                           hint.width(), hint.height());
}

void StrategyCardGalleryPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeMessage();
}
