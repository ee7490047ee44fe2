#include "widgets/onboarding/team_invites_card.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <array>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

constexpr std::array<TeamInviteRole, 3> kInviteRoles{TeamInviteRole::admin, TeamInviteRole::editor,
                                                     TeamInviteRole::viewer};

// The bordered panel of one row.
class InviteRowBox final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = ZoomScope::px(this, 10);
        painter.setPen(QPen(AppTheme::bdrLight(this), 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
};

StyledTextLabel* inviteText(const QString& text, const TextStyle& style,
                            StyledTextLabel::ColorSource color)
{
    auto* label = new StyledTextLabel(text, style, std::move(color));
    label->setWordWrap(true);
    return label;
}

QColor inviteAccent(const QWidget* w)
{
    return AppTheme::accentText(w, AppTheme::tokens(w).accent);
}

} // namespace

TeamInvitesCard::TeamInvitesCard(std::function<void(const TeamInvitesSaveResult&)> onDone,
                                 SaveInvites save, QWidget* parent)
    : QWidget(parent)
    , m_onDone(std::move(onDone))
    , m_save(std::move(save))
{
    setObjectName(QStringLiteral("team-invites-card"));
    auto* card = new ElegantCard;
    card->setRadius(14);
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 12));
    body->addWidget(inviteText(QStringLiteral("Who else should be in on this?"),
                               AppTheme::headlineSmall,
                               [](const QWidget* w) { return AppTheme::txtPrimary(w); }));
    body->addWidget(inviteText(
        QStringLiteral(
            "Pull in the people who'll act on the drafts, approve the posts, and watch the "
            "inbox alongside you. They'll get an email with a one-tap sign-in. Flying solo "
            "for now? Skip below — you can invite anyone later from settings."),
        AppTheme::labelMedium, [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    auto* rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(ZoomScope::pxi(this, 10));
    body->addWidget(rows);

    auto* addContent = new QWidget;
    auto* addRowLayout = new QHBoxLayout(addContent);
    addRowLayout->setContentsMargins(0, 0, 0, 0);
    addRowLayout->setSpacing(ZoomScope::pxi(this, 6));
    addRowLayout->addWidget(new LineIconView(AppIcons::plus, 16, inviteAccent));
    addRowLayout->addWidget(
        new StyledTextLabel(QStringLiteral("Add another"), TextStyles::labelStrong, inviteAccent));
    m_add = new TextActionButton(addContent, [this] { addRow(); });
    m_add->setObjectName(QStringLiteral("team-invites-add"));
    m_add->setAccessibleName(QStringLiteral("Add another"));
    body->addWidget(m_add, 0, Qt::AlignLeft);

    m_errorLine = inviteText(QString(), AppTheme::labelMedium,
                             [](const QWidget* w) { return AppTheme::tokens(w).statusDanger; });
    m_errorLine->setObjectName(QStringLiteral("team-invites-error"));
    body->addWidget(m_errorLine);
    m_send = new PrimaryButton(QStringLiteral("Send invites"), [this] { submit(); });
    m_send->setObjectName(QStringLiteral("team-invites-send"));
    m_send->setAccessibleName(QStringLiteral("Send invites"));
    m_send->setWidth(PrimaryButton::kFill);
    body->addWidget(m_send);
    auto* skipLabel = new StyledTextLabel(
        QStringLiteral("Skip — I'll invite my team later"), AppTheme::labelMedium,
        [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    skipLabel->setAlignment(Qt::AlignHCenter);
    m_skip = new TextActionButton(skipLabel, [this] { skip(); });
    m_skip->setObjectName(QStringLiteral("team-invites-skip"));
    m_skip->setAccessibleName(QStringLiteral("Skip — I'll invite my team later"));
    body->addWidget(m_skip, 0, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    rebuildRows();
    refresh();
}

TeamInvitesCard::~TeamInvitesCard() = default;

ElegantTextField* TeamInvitesCard::emailField(int row) const
{
    return m_fields.value(row);
}

QWidget* TeamInvitesCard::roleChip(int row) const
{
    return m_chips.value(row);
}

QWidget* TeamInvitesCard::removeButton(int row) const
{
    return m_removes.value(row);
}

QString TeamInvitesCard::rowError(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].error : QString();
}

TeamInviteRole TeamInvitesCard::rowRole(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].role : TeamInviteRole::editor;
}

std::optional<QList<TeamInvite>> TeamInvitesCard::collect(QList<Row>& rows)
{
    QList<TeamInvite> invites;
    bool bad = false;
    for (Row& row : rows) {
        row.error.clear();
        const QString email = row.email.trimmed();
        if (email.isEmpty()) {
            row.error = QStringLiteral("Email is required");
        } else if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) {
            row.error = QStringLiteral("Looks malformed");
        } else {
            invites.append({email, row.role, {}});
            continue;
        }
        bad = true;
    }
    if (bad) {
        return std::nullopt;
    }
    return invites;
}

void TeamInvitesCard::addRow()
{
    if (m_busy) {
        return;
    }
    syncRowsFromFields();
    m_rows.append(Row{});
    rebuildRows();
}

void TeamInvitesCard::removeRow(int row)
{
    if (m_busy || m_rows.size() <= 1 || row < 0 || row >= m_rows.size()) {
        return;
    }
    syncRowsFromFields();
    m_rows.removeAt(row);
    rebuildRows();
}

void TeamInvitesCard::setRole(int row, TeamInviteRole role)
{
    if (row < 0 || row >= m_rows.size()) {
        return;
    }
    syncRowsFromFields();
    m_rows[row].role = role;
    rebuildRows();
}

void TeamInvitesCard::submit()
{
    if (m_busy) {
        return;
    }
    m_busy = true;
    m_error.reset();
    syncRowsFromFields();
    std::optional<QList<TeamInvite>> invites = collect(m_rows);
    if (!invites) {
        m_error = QString::fromUtf8(kRowsNeedFixing);
        m_busy = false;
        rebuildRows();
        refresh();
        return;
    }
    rebuildRows();
    refresh();
    AsyncErrors::detach(send(std::move(*invites), QString::fromUtf8(kSaveFailed)));
}

void TeamInvitesCard::skip()
{
    if (m_busy) {
        return;
    }
    m_busy = true;
    m_error.reset();
    refresh();
    AsyncErrors::detach(send({}, QString::fromUtf8(kSkipFailed)));
}

QCoro::Task<void> TeamInvitesCard::send(QList<TeamInvite> invites, QString failureText)
{
    QPointer<TeamInvitesCard> self(this);
    // A copy: it stays alive while the request runs, even when the card closes.
    const SaveInvites save = m_save;
    std::optional<TeamInvitesSaveResult> result;
    try {
        // The task is named before the wait: temporaries inside an awaited call are freed twice
        // by this compiler.
        QCoro::Task<TeamInvitesSaveResult> pending = save(std::move(invites));
        result = co_await std::move(pending);
    } catch (...) {
        result.reset();
    }
    if (!self) {
        co_return;
    }
    if (!result) {
        m_error = failureText;
        m_busy = false;
        refresh();
        co_return;
    }
    const qint64 undelivered = result->undelivered();
    if (undelivered > 0) {
        showWarning(this,
                    undelivered == 1 ? QStringLiteral("One invitation email didn't go out")
                                     : QString::number(undelivered) +
                                           QStringLiteral(" invitation emails didn't go out"),
                    QStringLiteral("You can send them again from settings."));
    }
    // Busy stays set: the host leaves the step. The callback may delete the card.
    const auto onDone = m_onDone;
    if (onDone) {
        onDone(*result);
    }
}

void TeamInvitesCard::syncRowsFromFields()
{
    for (int i = 0; i < m_fields.size() && i < m_rows.size(); ++i) {
        m_rows[i].email = m_fields[i]->text();
    }
}

void TeamInvitesCard::rebuildRows()
{
    // The fields are rebuilt from the rows; callers copy what was typed into the rows first.
    for (QWidget* widget : std::as_const(m_rowWidgets)) {
        widget->hide();
        m_rowsLayout->removeWidget(widget);
        widget->deleteLater();
    }
    m_rowWidgets.clear();
    m_fields.clear();
    m_chips.clear();
    m_removes.clear();
    const bool removable = m_rows.size() >= 2;
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row& row = m_rows[i];
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ZoomScope::pxi(this, 4));
        auto* box = new InviteRowBox;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(ZoomScope::pxi(this, 6), ZoomScope::pxi(this, 4),
                                 ZoomScope::pxi(this, 6), ZoomScope::pxi(this, 4));
        line->setSpacing(ZoomScope::pxi(this, 8));
        auto* field = new ElegantTextField;
        field->setObjectName(QStringLiteral("team-invite-email-") + QString::number(i));
        field->setKeyboardType(ElegantTextField::KeyboardType::emailAddress);
        field->setHintText(QStringLiteral("name@yourcompany.com"));
        field->setAccessibleName(QStringLiteral("Email address ") + QString::number(i + 1));
        field->setText(row.email);
        connect(field, &ElegantTextField::textEdited, this, [this, i](const QString& text) {
            if (i < m_rows.size()) {
                m_rows[i].email = text;
            }
        });
        line->addWidget(field, 1);
        auto* chipContent = new QWidget;
        auto* chipRow = new QHBoxLayout(chipContent);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(ZoomScope::pxi(this, 4));
        chipRow->addWidget(new StyledTextLabel(teamInviteRoleLabel(row.role),
                                               TextStyles::labelStrong, inviteAccent));
        chipRow->addWidget(new LineIconView(AppIcons::chevronDown, 14, inviteAccent));
        auto* chip = new TextActionButton(chipContent, [this, i] { openRoleMenu(i); });
        chip->setObjectName(QStringLiteral("team-invite-role-") + QString::number(i));
        chip->setAccessibleName(QStringLiteral("Role: ") + teamInviteRoleLabel(row.role));
        chip->setPadding({10, 6, 10, 6});
        line->addWidget(chip);
        m_chips.append(chip);
        if (removable) {
            auto* remove = new TextActionButton(
                new LineIconView(AppIcons::close, 14,
                                 [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
                [this, i] { removeRow(i); });
            remove->setObjectName(QStringLiteral("team-invite-remove-") + QString::number(i));
            remove->setToolTip(QStringLiteral("Remove"));
            remove->setAccessibleName(QStringLiteral("Remove"));
            remove->setPadding({6, 6, 6, 6});
            line->addWidget(remove);
            m_removes.append(remove);
        } else {
            m_removes.append(nullptr);
        }
        column->addWidget(box);
        if (!row.error.isEmpty()) {
            auto* error =
                new StyledTextLabel(row.error, AppTheme::labelSmall, [](const QWidget* w) {
                    return AppTheme::tokens(w).statusDanger;
                });
            error->setObjectName(QStringLiteral("team-invite-row-error-") + QString::number(i));
            column->addWidget(error);
        }
        m_rowsLayout->addWidget(holder);
        m_rowWidgets.append(holder);
        m_fields.append(field);
    }
}

void TeamInvitesCard::openRoleMenu(int row)
{
    if (m_busy || row < 0 || row >= m_chips.size()) {
        return;
    }
    QList<ElegantPopupItem> items;
    for (TeamInviteRole role : kInviteRoles) {
        ElegantPopupItem item;
        item.value = static_cast<int>(role);
        item.label = teamInviteRoleLabel(role);
        item.icon = AppIcons::check;
        item.selected = m_rows[row].role == role;
        items.append(item);
    }
    showElegantPopup(m_chips[row], items, this, [this, row](const QVariant& value) {
        setRole(row, static_cast<TeamInviteRole>(value.toInt()));
    });
}

void TeamInvitesCard::refresh()
{
    m_send->setText(m_busy ? QStringLiteral("Saving…") : QStringLiteral("Send invites"));
    m_send->setOnPressed(m_busy ? std::function<void()>()
                                : std::function<void()>([this] { submit(); }));
    m_skip->setOnPressed(m_busy ? std::function<void()>()
                                : std::function<void()>([this] { skip(); }));
    m_errorLine->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(m_error.has_value());
}
