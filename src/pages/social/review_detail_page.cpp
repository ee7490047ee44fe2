#include "pages/social/review_detail_page.h"

#include "pages/social/review_parts.h"
#include "state/social/review_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/social_colours.h"
#include "theme/ui/elegant/surfaces/elegant_tone.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/external_link_policy.h"
#include "widgets/mixins/single_entity_screen_context.h"
#include "widgets/social/social_parts.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QRgb kReviewAccent = SocialColours::kReviewAccent;
constexpr QRgb kReviewDraftFill = SocialColours::kDraftFill;

// The provider's mark in a 36 × 36 box.
QWidget* reviewProviderGlyph(const QString& provider)
{
    const QString key = provider.toLower();
    auto* box = new QWidget;
    box->setFixedSize(36, 36);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (key == u"google_business_profile") {
        layout->addWidget(
            new AssetIconView(u"assets/icons/google.svg"_s, 36, AppTheme::txtSecondary));
    } else {
        const AppIcon icon = key == u"app_store_connect"     ? AppIcons::apple
                             : key == u"google_play_console" ? AppIcons::smartphone
                                                             : AppIcons::messageSquareText;
        layout->addWidget(new LineIconView(icon, 28, AppTheme::txtSecondary), 0, Qt::AlignCenter);
    }
    return box;
}

// The warm box around the draft field (the muted warm surface in the dark theme).
class ReviewDraftBox final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::isDark(this) ? AppTheme::warmSurfaceMutedClr(this)
                                                : QColor::fromRgba(kReviewDraftFill));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

QWidget* reviewCard(const char* name, int padding = 20)
{
    auto* card = new ElegantCard;
    card->setObjectName(QString::fromLatin1(name));
    card->setRadius(6);
    card->bodyLayout()->setSpacing(0);
    card->setPadding(QMarginsF(padding, padding, padding, padding));
    return card;
}

QWidget* reviewCentred(QWidget* content)
{
    // The content column, at most 800 wide and centred, 24 at the least on each side.
    class Band final : public QWidget {
    public:
        explicit Band(QWidget* child)
            : m_child(child)
        {
            child->setParent(this);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        [[nodiscard]] bool hasHeightForWidth() const override { return true; }
        [[nodiscard]] int heightForWidth(int width) const override
        {
            return childHeight(inner(width)) + 40;
        }
        [[nodiscard]] QSize sizeHint() const override { return {900, heightForWidth(900)}; }

    protected:
        void resizeEvent(QResizeEvent*) override
        {
            const int w = inner(width());
            m_child->setGeometry((width() - w) / 2, 20, w, childHeight(w));
        }

    private:
        // A column without text that wraps (the loading one) has no height for a width: its
        // size hint's height.
        [[nodiscard]] int childHeight(int width) const
        {
            return m_child->hasHeightForWidth() ? m_child->heightForWidth(width)
                                                : m_child->sizeHint().height();
        }
        [[nodiscard]] static int inner(int width)
        {
            const int side = std::max(24, (width - 800) / 2);
            return std::max(0, width - 2 * side);
        }
        QWidget* m_child;
    };
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(new Band(content));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return scroll;
}

} // namespace

ReviewDetailPage::ReviewDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"ReviewDetailPage"_s);
    ReviewDetailController* controller = m_controller.get();
    SingleEntityScreenContext::SerializeEntity entity =
        [controller]() -> std::optional<JsonObject> {
        if (!controller->review()) {
            return std::nullopt;
        }
        return JsonObject(ReviewRules::detailEntity(*controller->review()));
    };
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.path, u"reviews.detail"_s, std::move(entity),
        u"This review"_s);
    // The body fills the width: the content centres its own column.
    m_frame = ScreenFrame::install(
        this,
        {.title = phaseTitle(),
         .showBack = shownPhase() == PageStates::Phase::content,
         .maxContentWidth = AppScaffold::kNoWidthLimit,
         .states = {.loading =
                        [] {
                            auto* column = new QWidget;
                            column->setObjectName(u"reviewSkeleton"_s);
                            column->setAccessibleName(u"Loading"_s);
                            auto* layout = new QVBoxLayout(column);
                            layout->setContentsMargins(0, 0, 0, 0);
                            layout->setSpacing(12);
                            const auto card = [](const char* name, QList<SkeletonShape> shapes,
                                                 double height) {
                                auto* box = static_cast<ElegantCard*>(reviewCard(name));
                                box->bodyLayout()->addWidget(new SkeletonBlock(
                                    std::move(shapes), SkeletonStyles::shimmer, height));
                                return box;
                            };
                            // The header: the author's disc beside the name and the platform line,
                            // then the review's title line and its date.
                            layout->addWidget(card("skeletonHeader",
                                                   {SkeletonShape::circle({0, 0, 36, 36}),
                                                    SkeletonShape::bar({48, 1, 120, 14}),
                                                    SkeletonShape::bar({48, 23, 180, 12}),
                                                    SkeletonShape::windowBar(0, 52, 0.6, 18),
                                                    SkeletonShape::bar({0, 78, 160, 12})},
                                                   90));
                            layout->addWidget(SocialParts::skeleton(120, 12, 4));
                            // The review's text: four lines of a share of the window each.
                            layout->addWidget(card("skeletonBody",
                                                   {SkeletonShape::windowBar(0, 0, 0.85, 14),
                                                    SkeletonShape::windowBar(0, 22, 0.78, 14),
                                                    SkeletonShape::windowBar(0, 44, 0.82, 14),
                                                    SkeletonShape::windowBar(0, 66, 0.5, 14)},
                                                   80));
                            layout->addWidget(SocialParts::skeleton(140, 12, 4));
                            // The draft: its text box across the card over the row of its buttons.
                            layout->addWidget(card("skeletonDraft",
                                                   {SkeletonShape::block({0, 0, 0, 96}, 6),
                                                    SkeletonShape::bar({0, 108, 140, 36}, 6),
                                                    SkeletonShape::bar({152, 112, 110, 28}, 6),
                                                    SkeletonShape::bar({274, 112, 70, 28}, 6)},
                                                   144));
                            return reviewCentred(column);
                        },
                    .empty = [this] { return buildUnavailable(); },
                    .content =
                        [this] {
                            m_field = nullptr;
                            return reviewCentred(buildBody(*m_controller->review()));
                        }}});
    m_phases.phase = [this] { return shownPhase(); };
    connect(controller, &ReviewDetailController::changed, this, [this] {
        showPhase();
        syncBusy();
    });
    connect(controller, &ReviewDetailController::draftReplaced, this, [this](const QString& text) {
        if (!m_field && m_controller->review() &&
            ReviewRules::nextStep(*m_controller->review()) == ReviewRules::NextStep::draft) {
            if (shownPhase() == PageStates::Phase::content) {
                m_frame->states()->showContent(true);
            }
        }
        if (m_field && m_field->text() != text) {
            m_field->setText(text);
        }
        syncBusy();
    });
    connect(controller, &ReviewDetailController::notice, this,
            [this](const QString& title, const QString& message, bool error) {
                if (error) {
                    showError(this, title, message);
                } else {
                    showSuccess(this, title, message);
                }
            });
    connect(controller, &ReviewDetailController::finished, this, [this] {
        if (m_env.close) {
            m_env.close(this);
        }
    });
    showPhase();
    syncBusy();
    AsyncErrors::detach(controller->load());
}

ReviewDetailPage::~ReviewDetailPage() = default;

ElegantTextField* ReviewDetailPage::draftField() const
{
    return m_field;
}

PrimaryButton* ReviewDetailPage::approveButton() const
{
    return m_approve;
}

void ReviewDetailPage::approve()
{
    if (m_field) {
        AsyncErrors::detach(m_controller->approve(m_field->text()));
    }
}

void ReviewDetailPage::skip()
{
    AsyncErrors::detach(m_controller->skip());
}

void ReviewDetailPage::regenerate()
{
    AsyncErrors::detach(m_controller->regenerate());
}

void ReviewDetailPage::syncBusy()
{
    const bool busy = m_controller->isBusy();
    const bool mayAct = m_controller->canManage();
    if (m_field) {
        m_field->setReadOnly(!mayAct || busy);
    }
    if (m_approve) {
        m_approve->setEnabled(!busy && m_field && ReviewRules::canApprove(m_field->text()));
    }
    if (m_regenerate) {
        m_regenerate->setEnabled(!busy);
    }
    if (m_skip) {
        m_skip->setEnabled(!busy);
    }
}

PageStates::Phase ReviewDetailPage::shownPhase() const
{
    // A review the service does not have shows the empty phase's note.
    const ReviewDetailController::Phase phase = m_controller->phase();
    if (phase == ReviewDetailController::Phase::loading) {
        return PageStates::Phase::loading;
    }
    return phase == ReviewDetailController::Phase::unavailable ? PageStates::Phase::empty
                                                               : PageStates::Phase::content;
}

QString ReviewDetailPage::phaseTitle() const
{
    const PageStates::Phase phase = shownPhase();
    if (phase == PageStates::Phase::loading) {
        return u"Loading\u2026"_s;
    }
    return phase == PageStates::Phase::empty ? u"Review unavailable"_s
                                             : ReviewRules::detailTitle(*m_controller->review());
}

void ReviewDetailPage::showPhase()
{
    const bool content = shownPhase() == PageStates::Phase::content;
    m_frame->setTitle(phaseTitle());
    // The back control belongs to the review alone.
    m_frame->setShowBack(content);
    if (!content) {
        m_field = nullptr;
    }
    applyPhase(m_frame->states(), m_phases);
}

QWidget* ReviewDetailPage::buildUnavailable()
{
    auto* text = SocialParts::text(m_controller->error().value_or(u"Review not found."_s),
                                   TextStyles::bodyMedium, AppTheme::txtSecondary);
    text->setAlignment(Qt::AlignHCenter);
    text->setObjectName(u"reviewUnavailable"_s);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(text);
    column->addStretch(1);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return box;
}

QWidget* ReviewDetailPage::buildBody(const Review& review)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader(review));
    layout->addSpacing(20);
    layout->addWidget(new ElegantSectionLabel(u"What I am seeing"_s));
    layout->addSpacing(8);
    layout->addWidget(buildBodyCard(review));
    const ReviewRules::NextStep next = ReviewRules::nextStep(review);
    if (next != ReviewRules::NextStep::none) {
        layout->addSpacing(20);
        layout->addWidget(new ElegantSectionLabel(u"What I would do next"_s));
        layout->addSpacing(8);
        if (next == ReviewRules::NextStep::draft) {
            layout->addWidget(buildDraftCard(review));
        } else {
            auto* card = reviewCard("noDraftCard");
            static_cast<ElegantCard*>(card)->bodyLayout()->addWidget(
                SocialParts::text(u"No reply drafted \u2014 the assistant skipped this one."_s,
                                  TextStyles::bodyMedium, AppTheme::txtSecondary));
            layout->addWidget(card);
        }
    }
    layout->addSpacing(24);
    return column;
}

QWidget* ReviewDetailPage::buildHeader(const Review& review)
{
    auto* card = static_cast<ElegantCard*>(reviewCard("reviewHeader"));
    card->setAccent(elegantToneColor(ReviewParts::tone(ReviewRules::headerTone(review.rating))));
    QVBoxLayout* body = card->bodyLayout();
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(reviewProviderGlyph(review.provider), 0, Qt::AlignTop);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(4);
    auto* stars = new QHBoxLayout;
    stars->setSpacing(8);
    const auto [filled, empty] = ReviewRules::starRow(review.rating);
    auto* starLine = new QHBoxLayout;
    starLine->setSpacing(0);
    const TextStyle starStyle{16, 400, 0, 1.0};
    starLine->addWidget(SocialParts::text(filled, starStyle, AppTheme::txtPrimary, true));
    starLine->addWidget(SocialParts::text(empty, starStyle, AppTheme::txtTertiary, true));
    stars->addLayout(starLine);
    stars->addWidget(SocialParts::text(u"%1/5"_s.arg(review.rating), TextStyles::labelStrong,
                                       AppTheme::txtSecondary, true));
    stars->addStretch(1);
    facts->addLayout(stars);
    facts->addWidget(SocialParts::text(ReviewRules::metaLine(review), TextStyles::labelMedium,
                                       AppTheme::txtSecondary, true));
    top->addLayout(facts, 1);
    body->addLayout(top);
    if (review.title && !review.title->trimmed().isEmpty()) {
        body->addSpacing(16);
        body->addWidget(SocialParts::text(*review.title, TextStyles::cardHeading.withWeight(700),
                                          AppTheme::txtPrimary));
    }
    body->addSpacing(12);
    body->addWidget(SocialParts::text(ReviewRules::authorLine(review), TextStyles::labelMedium,
                                      AppTheme::txtSecondary));
    if (review.vendorUrl && !review.vendorUrl->isEmpty()) {
        body->addSpacing(12);
        const QString url = *review.vendorUrl;
        auto open = m_env.openExternal;
        const QString label = u"Open on "_s + ReviewRules::displayName(review.provider);
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new LineIconView(AppIcons::externalLink, 14,
                                        SocialParts::fixed(QColor::fromRgba(kReviewAccent))));
        row->addWidget(SocialParts::text(label, TextStyles::labelStrong,
                                         SocialParts::fixed(QColor::fromRgba(kReviewAccent)),
                                         true));
        auto* button = new TextActionButton(content, [open, url] {
            // Only a web address leaves for the browser.
            const QUrl address(url, QUrl::StrictMode);
            const QString scheme = address.scheme().toLower();
            if (open && address.isValid() && (scheme == u"http" || scheme == u"https")) {
                open(address);
            }
        });
        button->setObjectName(u"reviewOpenOn"_s);
        button->setAccessibleName(label);
        button->setPadding(QMarginsF(10, 6, 10, 6));
        body->addWidget(button, 0, Qt::AlignLeft);
    }
    return card;
}

QWidget* ReviewDetailPage::buildBodyCard(const Review& review)
{
    auto* card = static_cast<ElegantCard*>(reviewCard("reviewBody"));
    QVBoxLayout* body = card->bodyLayout();
    const QString text = review.body.trimmed();
    const TextStyle reading = TextStyles::bodyMedium.withHeight(1.5);
    if (text.isEmpty()) {
        auto* none = SocialParts::text(u"Star rating only \u2014 no review text."_s,
                                       reading.withItalic(), AppTheme::txtSecondary);
        body->addWidget(none);
    } else {
        body->addWidget(SocialParts::text(text, reading, AppTheme::txtPrimary));
    }
    if (review.hasVendorResponse()) {
        body->addSpacing(16);
        body->addWidget(new ElegantDivider);
        body->addSpacing(16);
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(new ElegantToneChip(u"Replied"_s, ElegantTone::success));
        row->addWidget(SocialParts::text(ReviewRules::dateText(review.vendorUpdatedAt),
                                         TextStyles::labelMedium, AppTheme::txtSecondary, true));
        row->addStretch(1);
        body->addLayout(row);
        body->addSpacing(8);
        body->addWidget(
            SocialParts::text(review.responseText->trimmed(), reading, AppTheme::txtPrimary));
    }
    return card;
}

QWidget* ReviewDetailPage::buildDraftCard(const Review& review)
{
    auto* card = static_cast<ElegantCard*>(reviewCard("draftCard"));
    QVBoxLayout* body = card->bodyLayout();
    auto* fieldBox = new ReviewDraftBox;
    fieldBox->setObjectName(u"draftBox"_s);
    auto* boxLayout = new QVBoxLayout(fieldBox);
    boxLayout->setContentsMargins(12, 12, 12, 12);
    m_field = new ElegantTextField;
    m_field->setObjectName(u"draftField"_s);
    m_field->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_field->setMaxLines(std::nullopt);
    m_field->setMinLines(4);
    m_field->setHintText(u"Edit the draft reply\u2026"_s);
    m_field->setAccessibleName(u"Draft reply"_s);
    m_field->setText(review.draft ? review.draft->draftReplyText : QString());
    connect(m_field, &ElegantTextField::textEdited, this, [this] { syncBusy(); });
    boxLayout->addWidget(m_field);
    body->addWidget(fieldBox);
    body->addSpacing(16);
    if (!m_controller->canManage()) {
        body->addWidget(
            SocialParts::text(u"View only \u2014 ask the owner to approve or edit this draft."_s,
                              TextStyles::labelMedium, AppTheme::txtSecondary));
        m_approve = nullptr;
        m_regenerate = nullptr;
        m_skip = nullptr;
        return card;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addStretch(1);
    m_approve = new PrimaryButton(u"Approve & post"_s);
    m_approve->setObjectName(u"reviewApprove"_s);
    m_approve->setHeight(44);
    m_approve->setRadius(CornerRadii::all(8));
    m_approve->setOnPressed([this] { approve(); });
    row->addWidget(m_approve);
    const auto busyColour = [controller = m_controller.get()](const QWidget* context) {
        return controller->isBusy() ? AppTheme::txtTertiary(context)
                                    : QColor::fromRgba(kReviewAccent);
    };
    auto* regenerateContent = new QWidget;
    auto* regenerateRow = new QHBoxLayout(regenerateContent);
    regenerateRow->setContentsMargins(0, 0, 0, 0);
    regenerateRow->setSpacing(6);
    regenerateRow->addWidget(new LineIconView(AppIcons::refreshCw, 14, busyColour));
    regenerateRow->addWidget(
        SocialParts::text(u"Regenerate"_s, TextStyles::labelStrong, busyColour, true));
    m_regenerate = new TextActionButton(regenerateContent, [this] { regenerate(); });
    m_regenerate->setObjectName(u"reviewRegenerate"_s);
    m_regenerate->setAccessibleName(u"Regenerate"_s);
    row->addWidget(m_regenerate);
    m_skip = new TextActionButton(
        u"Skip"_s, TextStyles::labelStrong,
        [controller = m_controller.get()](const QWidget* context) {
            return controller->isBusy() ? AppTheme::txtTertiary(context)
                                        : AppTheme::txtSecondary(context);
        },
        [this] { skip(); });
    m_skip->setObjectName(u"reviewSkip"_s);
    m_skip->setAccessibleName(u"Skip"_s);
    row->addWidget(m_skip);
    row->addStretch(1);
    body->addLayout(row);
    return card;
}
