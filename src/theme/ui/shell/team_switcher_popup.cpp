#include "theme/ui/shell/team_switcher_popup.h"

#include "state/permission_utils.h"
#include "state/team_context_view_model.h"
#include "state/team_switch_rules.h"
#include "state/team_switching.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/team_initial_tile.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/tinted_badge.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>

#include <algorithm>

namespace {

StyledTextLabel::ColorSource secondaryText()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

StyledTextLabel::ColorSource tertiaryText()
{
    return [](const QWidget* w) { return AppTheme::txtTertiary(w); };
}

StyledTextLabel* oneLine(const QString& text, const TextStyle& style,
                         StyledTextLabel::ColorSource color = {})
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget* hairline()
{
    auto* line = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(), [](const QWidget* w) {
        BoxDecoration d;
        d.fill = AppTheme::withOpacity(AppTheme::bdrNeutral(w), 0.1);
        return d;
    });
    // Half a logical pixel; at least one device pixel.
    line->setFixedHeight(1);
    return line;
}

LineIconView* activeCheck()
{
    auto* check = new LineIconView(AppIcons::checkCircle, 16, [](const QWidget*) {
        return AppTheme::color(TeamSwitcherPopup::kActiveGreen);
    });
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    return check;
}

// A row that only shows the pressed wash and hover while it can be chosen.
DecoratedTapSurface* cardSurface(DecoratedTapSurface::DecorationSource decoration)
{
    auto* card =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 8, 12, 8), std::move(decoration));
    card->setRadius(CornerRadii::all(6));
    return card;
}

} // namespace

TeamSwitcherPopup::TeamSwitcherPopup(QList<SessionTeamMembership> memberships,
                                     TeamContextViewModel* teamContext,
                                     std::function<void()> onClose, QWidget* parent)
    : QWidget(parent)
    , m_memberships(std::move(memberships))
    , m_teamContext(teamContext)
    , m_onClose(std::move(onClose))
    , m_search(new TextController(QString(), this))
{
    setObjectName(QStringLiteral("TeamSwitcherPopup"));
    setAccessibleName(tr("Switch Team"));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new DecoratedTapSurface(Qt::Vertical, QMarginsF(), [](const QWidget* w) {
        AppTheme::CleanCardOptions options;
        options.borderRadius = kRadius;
        options.shadow = AppTheme::shadowThemedMd(w);
        return AppTheme::cleanCardDecorationThemed(w, options);
    });
    card->setObjectName(QStringLiteral("TeamSwitcherCard"));
    outer->addWidget(card);
    QBoxLayout* column = card->box();
    column->setSpacing(0);

    auto* header = new PaddedBox(Qt::Horizontal, QMarginsF(16, 12, 16, 12));
    header->box()->addWidget(oneLine(tr("Switch Team"), TextStyles::rowTitle), 1);
    m_count = oneLine(QString(), TextStyles::caption.withSpacing(0.2), tertiaryText());
    m_count->setObjectName(QStringLiteral("TeamSwitcherCount"));
    header->box()->addWidget(m_count);
    column->addWidget(header);
    column->addWidget(hairline());

    auto* searchBox = new PaddedBox(Qt::Vertical, QMarginsF(12, 8, 12, 8));
    m_searchField = new PageSearchField(m_search, tr("Search teams"));
    m_searchField->setFillColor([](const QWidget* w) { return AppTheme::bgSecondary(w); });
    searchBox->box()->addWidget(m_searchField);
    column->addWidget(searchBox);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("TeamSwitcherList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ThemedScrollBar::install(scroll);
    auto* content = new PaddedBox(Qt::Vertical, QMarginsF(8, 4, 8, 4));
    m_cards = new QVBoxLayout;
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(0);
    content->box()->addLayout(m_cards);
    content->box()->addStretch(1);
    scroll->setWidget(content);
    // setWidget turns the fill on; the card behind paints the background with its corners.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    column->addWidget(hairline());
    m_personalSlot = new QVBoxLayout;
    m_personalSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_personalSlot);

    connect(m_search, &TextController::textChanged, this, &TeamSwitcherPopup::rebuild);
    if (m_teamContext) {
        connect(m_teamContext, &TeamContextViewModel::changed, this, &TeamSwitcherPopup::rebuild);
    }
    rebuild();
}

TeamSwitcherPopup::~TeamSwitcherPopup() = default;

QSize TeamSwitcherPopup::sizeHint() const
{
    const int width = ZoomScope::pxi(this, kWidth);
    int height = QWidget::sizeHint().height();
    // The scroll area asks for little of its own: the list counts at its full height, and the
    // card as a whole stops at kMaxHeight, where the list starts to scroll.
    if (const auto* scroll = findChild<QScrollArea*>(QStringLiteral("TeamSwitcherList"));
        scroll && scroll->widget()) {
        height += scroll->widget()->sizeHint().height() - scroll->sizeHint().height();
    }
    return {width, std::min(height, ZoomScope::pxi(this, kMaxHeight))};
}

QStringList TeamSwitcherPopup::listedLeaderIds() const
{
    QStringList ids;
    for (const auto& [id, card] : m_listed) {
        ids.append(id);
    }
    return ids;
}

QString TeamSwitcherPopup::countText() const
{
    return m_count->text();
}

QWidget* TeamSwitcherPopup::cardFor(const QString& leaderId) const
{
    for (const auto& [id, card] : m_listed) {
        if (id == leaderId) {
            return card;
        }
    }
    return nullptr;
}

bool TeamSwitcherPopup::personalActive() const
{
    return !m_teamContext || !m_teamContext->currentLeaderId();
}

void TeamSwitcherPopup::rebuild()
{
    while (QLayoutItem* item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_listed.clear();
    m_noMatch = nullptr;

    const std::optional<QString> activeId =
        m_teamContext ? m_teamContext->currentLeaderId() : std::nullopt;
    const QList<SessionTeamMembership> listed =
        TeamSwitchRules::filterTeams(m_memberships, m_search->text());
    m_count->setText(QString::number(listed.size()));
    m_count->setAccessibleName(tr("%n teams listed", nullptr, int(listed.size())));
    if (listed.isEmpty()) {
        auto* empty = new PaddedBox(Qt::Vertical, QMarginsF(16, 24, 16, 24));
        auto* text = new StyledTextLabel(tr("No teams match your search"),
                                         TextStyles::bodySmall.withSpacing(0.2), secondaryText());
        text->setAlignment(Qt::AlignHCenter);
        empty->box()->addWidget(text);
        m_noMatch = empty;
        m_cards->addWidget(empty);
    }
    for (qsizetype i = 0; i < listed.size(); ++i) {
        if (i > 0) {
            m_cards->addWidget(new ScaledGap(4));
        }
        const SessionTeamMembership& membership = listed[i];
        QWidget* card = buildTeamCard(membership, activeId && *activeId == membership.leaderId());
        m_cards->addWidget(card);
        m_listed.append({membership.leaderId(), card});
    }
    rebuildPersonalCard();
    updateGeometry();
    Q_EMIT contentChanged();
}

void TeamSwitcherPopup::rebuildPersonalCard()
{
    delete m_personalCard;
    m_personalCard = buildMyAccountCard(personalActive());
    m_personalSlot->addWidget(m_personalCard);
}

QWidget* TeamSwitcherPopup::buildTeamCard(const SessionTeamMembership& membership, bool active)
{
    auto* card = cardSurface([](const QWidget*) { return BoxDecoration{}; });
    card->setObjectName(QStringLiteral("TeamCard-") + membership.leaderId());
    QBoxLayout* row = card->box();
    row->addWidget(new TeamInitialTile(TeamSwitchRules::initialOf(membership.leaderName()), 32, 6,
                                       TextStyles::rowTitle.withHeight(1.0), active),
                   0, Qt::AlignVCenter);
    row->addWidget(new ScaledGap(0, 8));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(new ClampedTextLabel(
        membership.leaderName(), TextStyles::rowTitle,
        [](const QWidget* w) { return AppTheme::txtPrimary(w); }, 1));
    texts->addWidget(new ScaledGap(1));
    texts->addWidget(new ClampedTextLabel(
        membership.leaderEmail(), TextStyles::labelSmall.withSpacing(0.2), secondaryText(), 1));
    texts->addWidget(new ScaledGap(4));
    auto* badges = new QHBoxLayout;
    badges->setSpacing(0);
    const QString role = PermissionUtils::getRoleDisplayName(membership.role());
    badges->addWidget(
        new TintedBadge(role, TextStyles::chipLabel.withSize(9).withSpacing(0.3), secondaryText()));
    badges->addWidget(new ScaledGap(0, 4));
    const int permissions = PermissionUtils::countEnabledPermissions(membership.permissions());
    badges->addWidget(new TintedBadge(QString::number(permissions) + QStringLiteral(" perms"),
                                      TextStyles::chipLabel.withSize(9).withSpacing(0.3),
                                      tertiaryText()));
    badges->addStretch(1);
    texts->addLayout(badges);
    row->addLayout(texts, 1);

    QString accessible = membership.leaderName() + QStringLiteral(", ") + role;
    if (active) {
        row->addWidget(new ScaledGap(0, 8));
        row->addWidget(activeCheck(), 0, Qt::AlignVCenter);
        accessible += tr(", current workspace");
    } else {
        // A copy: choosing closes the popup, which deletes this card.
        const SessionTeamMembership chosen = membership;
        card->setOnTap([this, chosen] {
            choose([chosen] { AsyncErrors::detach(TeamSwitching::switchToTeam(chosen)); });
        });
    }
    card->setAccessibleName(accessible);
    return card;
}

QWidget* TeamSwitcherPopup::buildMyAccountCard(bool active)
{
    auto* card = cardSurface([](const QWidget*) {
        BoxDecoration d;
        d.fill = AppTheme::withOpacity(kPersonalBlue, 0.05);
        // The card closes the popup's rounded bottom.
        d.radius = {0, 0, kRadius, kRadius};
        return d;
    });
    card->setObjectName(QStringLiteral("PersonalAccountCard"));
    const auto blue = [](const QWidget*) { return AppTheme::color(kPersonalBlue); };
    auto* tile = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(6, 6, 6, 6), [](const QWidget*) {
        BoxDecoration d;
        d.fill = AppTheme::withOpacity(kPersonalBlue, 0.1);
        d.radius = CornerRadii::all(6);
        return d;
    });
    tile->setAttribute(Qt::WA_TransparentForMouseEvents);
    tile->box()->addWidget(new LineIconView(AppIcons::user, 16, blue));
    card->box()->addWidget(tile, 0, Qt::AlignVCenter);
    card->box()->addWidget(new ScaledGap(0, 8));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(oneLine(tr("My Personal Account"), TextStyles::rowTitle, blue));
    texts->addWidget(
        oneLine(active ? tr("Currently active") : tr("Switch to your personal account"),
                TextStyles::labelSmall.withSpacing(0.2), secondaryText()));
    card->box()->addLayout(texts, 1);
    if (active) {
        card->box()->addWidget(activeCheck(), 0, Qt::AlignVCenter);
        card->setAccessibleName(tr("My Personal Account, current workspace"));
    } else {
        auto* chevron = new LineIconView(AppIcons::chevronRight, 16, [](const QWidget*) {
            return AppTheme::withOpacity(kPersonalBlue, 0.6);
        });
        chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
        card->box()->addWidget(chevron, 0, Qt::AlignVCenter);
        card->setAccessibleName(tr("Switch to my personal account"));
        card->setOnTap(
            [this] { choose([] { AsyncErrors::detach(TeamSwitching::switchToPersonal()); }); });
    }
    return card;
}

void TeamSwitcherPopup::choose(std::function<void()> start)
{
    // Closing deletes this popup: nothing of it is used afterwards.
    if (m_onClose) {
        std::function<void()> close = m_onClose;
        close();
    }
    start();
}

TeamSwitcherPopup* showTeamSwitcherPopup(QWidget* anchor, QList<SessionTeamMembership> memberships,
                                         TeamContextViewModel* teamContext)
{
    if (!anchor || !anchor->isVisible() || anchor->width() <= 0 || anchor->height() <= 0) {
        return nullptr;
    }
    OverlayHost* host = OverlayHost::of(anchor);
    if (!host) {
        return nullptr;
    }
    const QRect anchorRect(anchor->mapTo(host, QPoint(0, 0)), anchor->size());
    auto entry = std::make_shared<QPointer<OverlayHost::Entry>>();
    auto* popup = new TeamSwitcherPopup(std::move(memberships), teamContext, [entry] {
        if (*entry) {
            (*entry)->dismiss();
        }
    });
    OverlayHost::Options options;
    options.dismissOnBarrier = true;
    options.dismissOnEscape = true;
    options.placement = [anchorRect, guard = QPointer<QWidget>(popup)](const QSize& area) {
        const QSize size = guard ? guard->sizeHint() : QSize();
        const int gap = guard ? ZoomScope::pxi(guard.data(), 4) : 4;
        int x = anchorRect.center().x() + 1 - size.width() / 2;
        x = std::clamp(x, 0, std::max(0, area.width() - size.width()));
        return QRect(QPoint(x, anchorRect.bottom() + 1 + gap), size);
    };
    *entry = host->push(OverlayHost::Layer::popup, popup, options);
    // The height follows the list; it is known once the popup is laid out and styled.
    const auto reposition = [entry] {
        if (*entry) {
            (*entry)->reposition();
        }
    };
    QObject::connect(popup, &TeamSwitcherPopup::contentChanged, popup, reposition,
                     Qt::QueuedConnection);
    QTimer::singleShot(0, popup, reposition);
    popup->searchField()->editor()->setFocus(Qt::PopupFocusReason);
    return popup;
}
