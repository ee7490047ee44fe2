#include "pages/office/team_member_edit_page.h"

#include "state/office/team_permission_catalogue.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/office/team_widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace {

namespace Catalogue = TeamPermissionCatalogue;

ElegantTone memberEditRoleTone(const QString& role)
{
    if (role == u"ADMIN"_s) {
        return ElegantTone::info;
    }
    if (role == u"VIEWER"_s) {
        return ElegantTone::success;
    }
    return ElegantTone::neutral;
}

// The 56 px circle of the identity card: the orange gradient with the initials in white.
class MemberEditInitials final : public QWidget {
public:
    explicit MemberEditInitials(QString initials)
        : m_initials(std::move(initials))
    {
        setFixedSize(56, 56);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        const KeldTokens& tokens = AppTheme::tokens(this);
        gradient.setColorAt(0, tokens.accent);
        gradient.setColorAt(1, tokens.accentDeep);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(QRectF(rect()));
        painter.setPen(tokens.onAccent);
        painter.setFont(ZoomScope::font(this, TextStyles::rowHeading.withSize(18)));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
};

QWidget* memberEditHeading(const QString& title, const QString& text)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new StyledTextLabel(title, TextStyles::cardHeading, AppTheme::txtPrimary));
    auto* line = new StyledTextLabel(text, TextStyles::cardText, AppTheme::txtSecondary);
    line->setWordWrap(true);
    column->addWidget(line);
    return box;
}

ElegantCard* memberEditCard(QWidget* child, double padding = 20)
{
    auto* card = new ElegantCard(child);
    card->bodyLayout()->setContentsMargins(
        padding - ElegantCard::kDefaultPadding, padding - ElegantCard::kDefaultPadding,
        padding - ElegantCard::kDefaultPadding, padding - ElegantCard::kDefaultPadding);
    return card;
}

} // namespace

TeamMemberEditPage::TeamMemberEditPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"TeamMemberEditPage"_s);
    Q_ASSERT(m_controller);
    m_frame = ScreenFrame::install(
        this, {.title = u"Edit team member"_s,
               .showBack = true,
               .scrollable = true,
               .states = {
                   .loading = {},
                   .empty = {},
                   .error = [this](const QString& message,
                                   std::function<void()>) { return buildRefusal(message); },
                   .content = [this] { return buildContent(); },
               }});
    m_states = m_frame->states();
    PhaseSource phases = phasesOf(m_controller.get());
    // The form's rows, chips and buttons follow the flags, the role and the save in place.
    phases.contentShown = [this] { sync(); };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_controller->start();
}

TeamMemberEditPage::~TeamMemberEditPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

int TeamMemberEditPage::windowWidth() const
{
    if (m_env.windowWidth) {
        return m_env.windowWidth(this);
    }
    return window() ? window()->width() : width();
}

QString TeamMemberEditPage::grantedText() const
{
    return m_granted ? m_granted->label() : QString();
}

QString TeamMemberEditPage::roleChipText() const
{
    return m_roleChip ? m_roleChip->label() : QString();
}

TeamPermissionRow* TeamMemberEditPage::row(const QString& key) const
{
    for (const QPointer<TeamPermissionRow>& row : m_rows) {
        if (row && row->key() == key) {
            return row;
        }
    }
    return nullptr;
}

void TeamMemberEditPage::sync()
{
    const bool saving = m_controller->isSaving();
    const Catalogue::Flags& flags = m_controller->flags();
    for (const QPointer<TeamPermissionRow>& row : m_rows) {
        if (row) {
            row->setState(flags.value(row->key(), false), Catalogue::isImplied(flags, row->key()),
                          !saving);
        }
    }
    const QString role = m_controller->role();
    if (m_granted) {
        m_granted->setLabel(Catalogue::grantedText(flags));
    }
    if (m_roleChip) {
        m_roleChip->setLabel(Catalogue::roleLabel(role).toUpper());
        m_roleChip->setTone(memberEditRoleTone(role));
    }
    if (m_roleLabel) {
        m_roleLabel->setText(Catalogue::roleLabel(role));
    }
    if (m_roleDescription) {
        const QString description = Catalogue::roleDescription(role);
        m_roleDescription->setText(description);
        m_roleDescription->setVisible(!description.isEmpty());
    }
    if (m_roleCard) {
        m_roleCard->setEnabled(!saving);
    }
    if (m_introduction) {
        m_introduction->setEnabled(!saving);
    }
    const QPointer<TeamMemberEditPage> self(this);
    if (m_save) {
        m_save->setText(saving ? u"Saving…"_s : u"Save changes"_s);
        m_save->setOnPressed(saving ? std::function<void()>() : [self] {
            if (self) {
                AsyncErrors::detach(self->save());
            }
        });
    }
    if (m_cancel) {
        m_cancel->setOnPressed(saving ? std::function<void()>() : [self] {
            if (self && self->m_env.close) {
                self->m_env.close(self);
            }
        });
    }
    if (m_remove) {
        m_remove->setOnPressed(saving ? std::function<void()>() : [self] {
            if (self) {
                AsyncErrors::detach(self->removeMember());
            }
        });
    }
}

QWidget* TeamMemberEditPage::buildRefusal(const QString& message)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addStretch(1);
    auto* text = new StyledTextLabel(message, TextStyles::bodyMedium, [](const QWidget* w) {
        return AppTheme::tokens(w).statusDanger;
    });
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(2);
    return box;
}

QWidget* TeamMemberEditPage::buildContent()
{
    m_rows.clear();
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(0);
    column->addWidget(buildIdentityCard());
    column->addSpacing(20);
    column->addWidget(buildRoleCard());
    column->addSpacing(20);

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(12);
    headerRow->addWidget(
        memberEditHeading(u"What they can do on your behalf"_s,
                          u"Turn on what this team member should see and act on. Granting a "
                          "\"manage\" permission turns on the matching \"view\" automatically."_s),
        1);
    m_granted = new ElegantToneChip(Catalogue::grantedText(m_controller->flags()));
    headerRow->addWidget(m_granted, 0, Qt::AlignTop);
    column->addWidget(header);
    column->addSpacing(12);
    column->addWidget(buildPermissions());
    column->addSpacing(20);
    column->addWidget(buildRemoveCard());
    column->addSpacing(24);
    column->addWidget(buildFooter());
    column->addStretch(1);

    // The frame scrolls the body.
    return content;
}

QWidget* TeamMemberEditPage::buildIdentityCard()
{
    const QString name = m_controller->name();
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(new MemberEditInitials(Catalogue::initialsFor(name)), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(new StyledTextLabel(name.isEmpty() ? u"Unknown"_s : name,
                                         TextStyles::cardHeading, AppTheme::txtPrimary));
    const nlohmann::ordered_json* email =
        m_controller->details() ? m_controller->details()->find("email") : nullptr;
    texts->addWidget(new StyledTextLabel(
        email && email->is_string() ? QString::fromStdString(email->get<std::string>()) : QString(),
        TextStyles::cardText, AppTheme::txtSecondary));
    auto* chips = new QHBoxLayout;
    chips->setContentsMargins(0, 4, 0, 0);
    chips->setSpacing(8);
    m_roleChip = new ElegantToneChip(Catalogue::roleLabel(m_controller->role()).toUpper(),
                                     memberEditRoleTone(m_controller->role()));
    chips->addWidget(m_roleChip);
    const nlohmann::ordered_json* primary =
        m_controller->details() ? m_controller->details()->find("isPrimary") : nullptr;
    if (primary && primary->is_boolean() && primary->get<bool>()) {
        chips->addWidget(new ElegantToneChip(u"PRIMARY"_s));
    }
    chips->addStretch(1);
    texts->addLayout(chips);
    layout->addLayout(texts, 1);
    return memberEditCard(row);
}

QWidget* TeamMemberEditPage::buildRoleCard()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(memberEditHeading(
        u"How they show up"_s,
        u"Set their role and a short note so the rest of the team knows who they are."_s));
    const bool expanded = windowWidth() >= 840;
    auto* columns = expanded ? static_cast<QBoxLayout*>(new QHBoxLayout)
                             : static_cast<QBoxLayout*>(new QVBoxLayout);
    columns->setSpacing(16);

    auto* roleColumn = new QVBoxLayout;
    roleColumn->setSpacing(8);
    roleColumn->addWidget(new ElegantSectionLabel(u"Role"_s));
    auto* picker = new QWidget;
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(0, 0, 0, 0);
    auto* pickerTexts = new QVBoxLayout;
    pickerTexts->setSpacing(2);
    m_roleLabel = new StyledTextLabel(Catalogue::roleLabel(m_controller->role()),
                                      TextStyles::rowTitle, AppTheme::txtPrimary);
    m_roleDescription = new StyledTextLabel(Catalogue::roleDescription(m_controller->role()),
                                            TextStyles::caption, AppTheme::txtSecondary);
    m_roleDescription->setWordWrap(true);
    pickerTexts->addWidget(m_roleLabel);
    pickerTexts->addWidget(m_roleDescription);
    pickerRow->addLayout(pickerTexts, 1);
    pickerRow->addWidget(new LineIconView(AppIcons::chevronDown, 16, AppTheme::txtTertiary), 0,
                         Qt::AlignVCenter);
    auto* roleCard = new ElegantCard(picker);
    roleCard->setAccent(AppTheme::tokens(roleCard).accent);
    roleCard->setAccessibleName(u"Role"_s);
    const QPointer<TeamMemberEditPage> self(this);
    roleCard->setOnTap([self] {
        if (self && !self->controller()->isSaving()) {
            self->openRolePicker();
        }
    });
    m_roleCard = roleCard;
    roleColumn->addWidget(roleCard);
    roleColumn->addStretch(1);
    columns->addLayout(roleColumn, 1);

    auto* introColumn = new QVBoxLayout;
    introColumn->setSpacing(8);
    introColumn->addWidget(new ElegantSectionLabel(u"Introduction"_s));
    m_introduction = new ElegantTextField;
    m_introduction->setHintText(u"A short note about this team member"_s);
    m_introduction->setMinLines(1);
    m_introduction->setMaxLines(2);
    m_introduction->setTextCapitalization(ElegantTextField::Capitalization::none);
    m_introduction->setText(m_controller->introduction());
    m_introduction->setAccessibleName(u"Introduction"_s);
    connect(m_introduction, &ElegantTextField::textEdited, this, [self](const QString& text) {
        if (self) {
            self->controller()->setIntroduction(text);
        }
    });
    introColumn->addWidget(m_introduction);
    introColumn->addStretch(1);
    columns->addLayout(introColumn, 1);
    column->addLayout(columns);
    return memberEditCard(box);
}

QWidget* TeamMemberEditPage::buildPermissions()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    const int columns = windowWidth() >= 840 ? 2 : 1;
    const QPointer<TeamMemberEditPage> self(this);
    const Catalogue::Flags& flags = m_controller->flags();
    int index = 0;
    for (const Catalogue::Group& group : Catalogue::groups()) {
        auto* groupBox = new QWidget;
        auto* rows = new QVBoxLayout(groupBox);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        rows->addWidget(new ElegantSectionLabel(group.title));
        rows->addSpacing(8);
        bool first = true;
        for (const Catalogue::Row& entry : group.rows) {
            if (!first) {
                rows->addWidget(new ElegantDivider);
            }
            first = false;
            auto* row = new TeamPermissionRow({.key = entry.key,
                                               .label = entry.label,
                                               .value = flags.value(entry.key, false),
                                               .implied = Catalogue::isImplied(flags, entry.key),
                                               .enabled = !m_controller->isSaving(),
                                               .onToggle = [self](const QString& key, bool on) {
                                                   if (self) {
                                                       self->controller()->setPermission(key, on);
                                                   }
                                               }});
            m_rows.append(row);
            rows->addWidget(row);
        }
        rows->addStretch(1);
        grid->addWidget(new ElegantCard(groupBox), index / columns, index % columns);
        ++index;
    }
    for (int c = 0; c < columns; ++c) {
        grid->setColumnStretch(c, 1);
    }
    return box;
}

QWidget* TeamMemberEditPage::buildRemoveCard()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    const auto red = [](const QWidget* w) { return AppTheme::tokens(w).toneCritical; };
    texts->addWidget(new StyledTextLabel(u"Remove from your team"_s, TextStyles::rowTitle, red));
    auto* line = new StyledTextLabel(
        u"They will lose access immediately. You can invite them back any time."_s,
        TextStyles::cardText, AppTheme::txtSecondary);
    line->setWordWrap(true);
    texts->addWidget(line);
    layout->addLayout(texts, 1);
    m_remove = new TextActionButton(u"Remove"_s, TextStyles::labelLarge.withWeight(600), red);
    m_remove->setAccessibleName(u"Remove"_s);
    layout->addWidget(m_remove, 0, Qt::AlignVCenter);
    auto* card = memberEditCard(row);
    card->setAccent(AppTheme::tokens(card).toneCritical);
    return card;
}

QWidget* TeamMemberEditPage::buildFooter()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addStretch(1);
    m_cancel = new TextActionButton(u"Cancel"_s, TextStyles::labelLarge, AppTheme::txtSecondary);
    m_cancel->setAccessibleName(u"Cancel"_s);
    layout->addWidget(m_cancel);
    m_save = new PrimaryButton(u"Save changes"_s);
    m_save->setAccessibleName(u"Save changes"_s);
    layout->addWidget(m_save);
    return row;
}

void TeamMemberEditPage::openRolePicker()
{
    const QPointer<TeamMemberEditPage> self(this);
    auto chosen = [self](const QString& role) {
        if (self) {
            AsyncErrors::detach(self->chooseRole(role));
        }
    };
    if (m_env.pickRole) {
        m_env.pickRole(m_roleCard, m_controller->role(), chosen);
        return;
    }
    const QString current = m_controller->role();
    QList<ElegantPopupItem> items{
        {.value = u"ADMIN"_s, .label = u"Admin — full access"_s, .icon = AppIcons::checkCircle},
        {.value = u"MEMBER"_s, .label = u"Member — day-to-day access"_s, .icon = AppIcons::user},
        {.value = u"VIEWER"_s, .label = u"Viewer — read-only"_s, .icon = AppIcons::eye},
    };
    for (ElegantPopupItem& item : items) {
        item.selected = item.value.toString() == current;
    }
    showElegantPopup(m_roleCard, std::move(items),
                     [chosen](const QVariant& value) { chosen(value.toString()); },
                     {.menuWidth = 280});
}

QCoro::Task<void> TeamMemberEditPage::chooseRole(QString role)
{
    if (role == m_controller->role() || m_controller->isSaving()) {
        co_return;
    }
    const QPointer<TeamMemberEditPage> self(this);
    const ConfirmText text{
        .title = u"Apply role defaults?"_s,
        .body = u"Reset all permissions to match the "_s + Catalogue::roleLabel(role) +
                u" defaults? Your existing tweaks for this member will be replaced."_s,
        .confirm = u"Apply defaults"_s,
        .cancel = u"Keep current"_s,
    };
    bool confirmed = false;
    if (m_env.confirm) {
        auto asking = m_env.confirm(this, text);
        confirmed = co_await std::move(asking);
    } else {
        auto asking = showElegantConfirm(
            this, text.title, text.confirm,
            {.body = text.body, .cancelLabel = text.cancel, .destructive = true});
        confirmed = (co_await std::move(asking)).value_or(false);
    }
    if (!self) {
        co_return;
    }
    m_controller->chooseRole(role, confirmed);
}

QCoro::Task<void> TeamMemberEditPage::save()
{
    const QPointer<TeamMemberEditPage> self(this);
    auto saving = m_controller->save();
    const TeamMemberEditController::SaveOutcome outcome = co_await std::move(saving);
    if (!self) {
        co_return;
    }
    switch (outcome.kind) {
    case TeamMemberEditController::SaveOutcome::Kind::ignored:
        break;
    case TeamMemberEditController::SaveOutcome::Kind::saved:
        showSuccess(this, u"Member updated"_s);
        if (m_env.close) {
            m_env.close(this);
        }
        break;
    case TeamMemberEditController::SaveOutcome::Kind::failed:
        showError(this, u"Failed to save changes"_s);
        break;
    case TeamMemberEditController::SaveOutcome::Kind::raised:
        showError(this, u"Save failed"_s, outcome.message);
        break;
    }
}

QCoro::Task<void> TeamMemberEditPage::removeMember()
{
    if (m_controller->isSaving() || m_controller->isRemoving()) {
        co_return;
    }
    const QPointer<TeamMemberEditPage> self(this);
    const QString name = m_controller->nameForTexts();
    const ConfirmText text{
        .title = u"Remove Member"_s,
        .body = u"Are you sure you want to remove "_s + name + u" from the team?"_s,
        .confirm = u"Remove"_s,
        .cancel = u"Cancel"_s,
    };
    bool confirmed = false;
    if (m_env.confirm) {
        auto asking = m_env.confirm(this, text);
        confirmed = co_await std::move(asking);
    } else {
        auto asking = showElegantConfirm(
            this, text.title, text.confirm,
            {.body = text.body, .cancelLabel = text.cancel, .destructive = true});
        confirmed = (co_await std::move(asking)).value_or(false);
    }
    if (!self || !confirmed) {
        co_return;
    }
    auto removing = m_controller->remove();
    const std::optional<bool> removed = co_await std::move(removing);
    if (!self || !removed) {
        co_return;
    }
    if (*removed) {
        showSuccess(this, name + u" removed from team"_s);
        if (m_env.goToTeam) {
            m_env.goToTeam();
        }
    } else {
        showError(this, u"Failed to remove member"_s);
    }
}
