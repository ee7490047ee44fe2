#include "pages/contacts/contact_detail_page.h"

#include "pages/contacts/people_page_parts.h"
#include "state/people/people_rules.h"
#include "theme/app_icons.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/app_theme.h"
#include "theme/people_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_loading_controller.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_tick_box.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/clock.h"
#include "widgets/mixins/single_entity_screen_context.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

using DetailColorSource = std::function<QColor(const QWidget*)>;

DetailColorSource detailTone(QRgb rgb)
{
    return [rgb](const QWidget*) { return QColor(rgb); };
}

DetailColorSource detailSecondary()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

DetailColorSource detailTertiary()
{
    return [](const QWidget* w) { return AppTheme::txtTertiary(w); };
}

// An icon on a square tinted with its tone.
class DetailTintedIcon final : public QWidget {
public:
    DetailTintedIcon(const AppIcon& icon, DetailColorSource tone, QWidget* glyph = nullptr)
        : m_tone(std::move(tone))
    {
        setFixedSize(36, 36);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(glyph ? glyph : new LineIconView(icon, 18, m_tone), 0, Qt::AlignCenter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_tone(this);
        fill.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), 8, 8);
    }

private:
    DetailColorSource m_tone;
};

QWidget* detailInfoRow(const AppIcon& icon, const QString& label, const QString& value,
                       DetailColorSource tone, QWidget* glyph = nullptr, bool valueInTone = false)
{
    auto* row = new QWidget;
    row->setObjectName(u"detailInfoRow"_s);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    line->addWidget(new DetailTintedIcon(icon, tone, glyph));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledTextLabel(label, TextStyles::labelSmall, detailTertiary()));
    auto* valueLabel = new StyledTextLabel(value, TextStyles::bodyMedium,
                                           valueInTone ? tone : DetailColorSource());
    valueLabel->setWordWrap(false);
    valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(valueLabel);
    line->addLayout(texts, 1);
    row->setAccessibleName(label + u": "_s + value);
    return row;
}

// A card with a heading and its rows, a divider between rows.
QWidget* detailSectionCard(const QString& heading, const QList<QWidget*>& rows,
                           const QString& objectName)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(PeopleParts::sectionHeading(heading));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            column->addWidget(new ElegantDivider);
        }
        column->addWidget(rows[i]);
    }
    auto* card = new ElegantCard(content);
    card->setObjectName(objectName);
    return card;
}

QColor detailSocialColour(const QString& label, const QWidget* w)
{
    const std::optional<PeopleRules::SocialTone> tone = PeopleRules::socialTone(label);
    if (!tone) {
        return AppTheme::txtSecondary(w);
    }
    switch (*tone) {
    case PeopleRules::SocialTone::twitter:
        return QColor(PeopleColours::kTwitter);
    case PeopleRules::SocialTone::linkedin:
        return QColor(PeopleColours::kLinkedIn);
    case PeopleRules::SocialTone::facebook:
        return QColor(PeopleColours::kFacebook);
    case PeopleRules::SocialTone::instagram:
        return QColor(PeopleColours::kInstagram);
    case PeopleRules::SocialTone::github:
        return QColor(PeopleColours::kGitHub);
    case PeopleRules::SocialTone::youtube:
        return QColor(PeopleColours::kYouTube);
    }
    return AppTheme::txtSecondary(w);
}

QRgb detailDayTone(SpecialDayType type)
{
    switch (type) {
    case SpecialDayType::Birthday:
        return PeopleColours::kBirthday;
    case SpecialDayType::WorkAnniversary:
        return PeopleColours::kEmail;
    case SpecialDayType::WeddingAnniversary:
        return PeopleColours::kWedding;
    case SpecialDayType::Other:
        break;
    }
    return PeopleColours::kTitle;
}

// The "Add to Lists" sheet: one tick row per list, the lists already holding the contact ticked.
class DetailListPickSheet final : public QWidget {
public:
    DetailListPickSheet(const QList<ContactList>& lists, const QSet<QString>& members,
                        std::function<void(QStringList)> onAdd)
        : m_lists(lists)
        , m_members(members)
        , m_selected(members)
        , m_onAdd(std::move(onAdd))
    {
        setObjectName(u"addToListsSheet"_s);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 8);
        column->setSpacing(4);
        for (const ContactList& list : m_lists) {
            auto* row = new InkTapSurface;
            row->setObjectName(u"listPickRow"_s);
            row->setAccessibleName(list.name());
            row->setRadius(CornerRadii::all(10));
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(8, 8, 8, 8);
            line->setSpacing(12);
            auto* tick = new ElegantTickBox(m_selected.contains(list.id()));
            tick->setAttribute(Qt::WA_TransparentForMouseEvents);
            tick->setFocusPolicy(Qt::NoFocus);
            line->addWidget(tick);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(new StyledTextLabel(list.name(), TextStyles::labelStrong));
            QString subtitle = list.memberCountText();
            if (m_members.contains(list.id())) {
                subtitle += u" - Already added"_s;
            }
            texts->addWidget(
                new StyledTextLabel(subtitle, TextStyles::bodySmall, detailSecondary()));
            line->addLayout(texts, 1);
            const QString id = list.id();
            row->setOnTap([this, id, tick] {
                if (m_selected.contains(id)) {
                    m_selected.remove(id);
                } else {
                    m_selected.insert(id);
                }
                tick->setTicked(m_selected.contains(id));
                refreshButton();
            });
            column->addWidget(row);
        }
        m_button = new PrimaryButton(QString(), [this] {
            m_onAdd(chosen());
            if (ElegantRoute* route = ElegantRoute::of(this)) {
                route->pop(true);
            }
        });
        m_button->setObjectName(u"addToListsButton"_s);
        m_button->setWidth(PrimaryButton::kFill);
        column->addSpacing(8);
        column->addWidget(m_button);
        refreshButton();
    }

    [[nodiscard]] QStringList chosen() const
    {
        QStringList ids;
        for (const ContactList& list : m_lists) {
            if (m_selected.contains(list.id()) && !m_members.contains(list.id())) {
                ids.append(list.id());
            }
        }
        return ids;
    }

private:
    void refreshButton()
    {
        const qsizetype count = chosen().size();
        m_button->setText(count > 0 ? u"Add ("_s + QString::number(count) + u")"_s : u"Add "_s);
    }

    QList<ContactList> m_lists;
    QSet<QString> m_members;
    QSet<QString> m_selected;
    std::function<void(QStringList)> m_onAdd;
    PrimaryButton* m_button = nullptr;
};

} // namespace

ContactDetailPage::ContactDetailPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"ContactDetailPage"_s);
    Q_ASSERT(m_controller);
    const QPointer<ContactDetailPage> self(this);
    PageStates::Builders states{
        .loading =
            [] {
                auto* box = new QWidget;
                box->setObjectName(u"contactSkeleton"_s);
                box->setAccessibleName(u"Loading"_s);
                auto* column = new QVBoxLayout(box);
                column->setContentsMargins(16, 16, 16, 16);
                column->setSpacing(16);
                // The header card: the avatar's disc over the name and a shorter line, centred.
                auto* header = new QWidget;
                auto* headerColumn = new QVBoxLayout(header);
                headerColumn->setSpacing(10);
                auto* avatar = new SkeletonBlock({SkeletonShape::circle({0, 0, 80, 80})},
                                                 SkeletonStyles::shimmer, 80);
                avatar->setFixedSize(80, 80);
                headerColumn->addWidget(avatar, 0, Qt::AlignHCenter);
                headerColumn->addWidget(new SkeletonLine(180, 24, SkeletonStyles::shimmer), 0,
                                        Qt::AlignHCenter);
                headerColumn->addWidget(new SkeletonLine(120, 16, SkeletonStyles::shimmer), 0,
                                        Qt::AlignHCenter);
                column->addWidget(new ElegantCard(header));
                // A card of four information rows: the icon's square beside a label over the value.
                QList<SkeletonShape> rows;
                for (int i = 0; i < 4; ++i) {
                    const double top = i * 52.0;
                    rows.append(SkeletonShape::block({0, top, 40, 40}, 8));
                    rows.append(SkeletonShape::bar({52, top + 2, 60, 12}));
                    rows.append(SkeletonShape::bar({52, top + 20, 0, 16}));
                }
                column->addWidget(
                    skeletonCards(QList<QList<SkeletonShape>>{rows}, SkeletonStyles::shimmer));
                column->addStretch(1);
                return box;
            },
        .empty = {},
        .error =
            [](const QString& message, std::function<void()> retry) {
                auto* box = new QWidget;
                box->setObjectName(u"contactError"_s);
                auto* column = new QVBoxLayout(box);
                column->setSpacing(10);
                column->addStretch(1);
                column->addWidget(new DetailTintedIcon(AppIcons::circleExclamationPoint,
                                                       detailTone(PeopleColours::kDestructive)),
                                  0, Qt::AlignHCenter);
                auto* heading =
                    new StyledTextLabel(u"Failed to load contact"_s, TextStyles::headlineSmall);
                heading->setAlignment(Qt::AlignHCenter);
                column->addWidget(heading);
                auto* text =
                    new StyledTextLabel(message, TextStyles::bodyMedium, detailSecondary());
                text->setAlignment(Qt::AlignHCenter);
                column->addWidget(text);
                auto* button = new PrimaryButton(u"Retry"_s, std::move(retry));
                button->setObjectName(u"contactRetry"_s);
                column->addWidget(button, 0, Qt::AlignHCenter);
                column->addStretch(2);
                return box;
            },
        .content = [this]() -> QWidget* {
            return m_controller->contact() ? buildDetails(*m_controller->contact()) : new QWidget;
        },
    };
    // The bar's controls follow the load and the rights: the spinner beside the icon buttons in
    // one row.
    const auto held = [this] {
        return !m_controller->isLoading() && m_controller->contact().has_value();
    };
    const auto managesContacts = [this, held] {
        return held() && m_controller->mayManageContacts();
    };
    const QList<ScreenAction> buttons{
        {.icon = AppIcons::pencil,
         .accessibleName = u"Edit"_s,
         .onPressed = [this] { AsyncErrors::detach(openEdit()); },
         .visible = managesContacts},
        {.icon = AppIcons::list,
         .accessibleName = u"Add to list"_s,
         .onPressed = [this] { AsyncErrors::detach(openAddToList()); },
         .visible = [this, held] { return held() && m_controller->mayManageLists(); }},
        // The edit page's save sits where Delete appears once the save is done and this page
        // shows again: Delete is held for a moment after it appears, so that the second click
        // of a double click on the save lands on nothing.
        {.icon = AppIcons::trash2,
         .accessibleName = u"Delete"_s,
         .onPressed =
             [this] {
                 if (Clock::nowMillis() >= m_deleteHeldUntil) {
                     AsyncErrors::detach(confirmDelete());
                 }
             },
         .visible = managesContacts,
         .objectName = u"contactDelete"_s},
    };
    // The shell's bar keeps the factory and may build from it once the page is gone.
    const PageChrome::ActionFactory bar = [self, buttons](QWidget* parent) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        ContactDetailPage* page = self;
        auto* box = new QWidget(parent);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* spinner = new IndeterminateSpinner(20, 2, box);
        row->addWidget(spinner);
        QList<TopBarIconButton*> built;
        for (const ScreenAction& action : buttons) {
            built.append(ScreenFrame::actionButton(action, page, box));
            row->addWidget(built.last());
        }
        TopBarIconButton* remove = built.last();
        const auto follow = [page, spinner, built, buttons, remove](bool deleteWasHidden) {
            spinner->setVisible(page->m_controller->isLoading());
            for (qsizetype i = 0; i < built.size(); ++i) {
                ScreenFrame::applyActionState(built.at(i), buttons.at(i));
            }
            if (deleteWasHidden && !remove->isHidden()) {
                page->holdDelete();
            }
        };
        // A button just built has never been shown.
        follow(true);
        connect(page, &ContactDetailPage::actionsChanged, box,
                [follow, remove] { follow(remove->isHidden()); });
        return box;
    };
    m_frame = ScreenFrame::install(
        this, {.title = u"Contact"_s,
               .showBack = true,
               .scrollable = true,
               .extraActions = {bar},
               .states = std::move(states),
               // A pull loads the contact again, over the details and over the error card.
               .onRefresh =
                   PullToRefresh::whileAlive(self, [self] { return self->m_controller->load(); })});
    m_states = m_frame->states();

    SingleEntityScreenContext::SerializeEntity entity = [this]() -> std::optional<JsonObject> {
        if (!m_controller->contact()) {
            return std::nullopt;
        }
        return PeopleRules::contactEntity(*m_controller->contact());
    };
    m_screenContext = std::make_unique<SingleEntityScreenContext>(
        this, m_env.screenContext, m_env.path, QString::fromLatin1(kSourceId), std::move(entity));
    // The bar follows the change before the body shows the phase.
    ContactDetailController* controller = m_controller.get();
    connect(controller, &ContactDetailController::changed, this,
            &ContactDetailPage::actionsChanged);
    PhaseSource phases = loadPhasesOf(controller);
    phases.retry = [self] {
        if (self) {
            AsyncErrors::detach(self->m_controller->load());
        }
    };
    // The details are built anew from every change.
    phases.rebuildContent = true;
    m_frame->bind(controller, std::move(phases));
    Q_EMIT actionsChanged();
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

ContactDetailPage::~ContactDetailPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

void ContactDetailPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    holdDelete();
}

void ContactDetailPage::holdDelete()
{
    m_deleteHeldUntil = Clock::nowMillis() + QApplication::doubleClickInterval();
}

QWidget* ContactDetailPage::buildDetails(const Contact& contact)
{
    auto* content = new QWidget;
    content->setObjectName(u"contactDetails"_s);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    column->addWidget(buildHeader(contact));
    if (!contact.description().isEmpty()) {
        auto* about = new QWidget;
        auto* aboutColumn = new QVBoxLayout(about);
        aboutColumn->setContentsMargins(0, 0, 0, 0);
        auto* heading = new QHBoxLayout;
        heading->addWidget(new LineIconView(AppIcons::info, 16, detailSecondary()));
        heading->addWidget(new StyledTextLabel(u"About"_s, TextStyles::titleMediumStrong), 1);
        aboutColumn->addLayout(heading);
        aboutColumn->addWidget(new StyledTextLabel(contact.description(), TextStyles::bodyMedium));
        auto* card = new ElegantCard(about);
        card->setObjectName(u"aboutCard"_s);
        column->addWidget(card);
    }
    if (QWidget* info = buildInfoCard(contact)) {
        column->addWidget(info);
    }
    if (QWidget* addresses = buildAddresses(contact)) {
        column->addWidget(addresses);
    }
    if (QWidget* web = buildWebAndSocial(contact)) {
        column->addWidget(web);
    }
    if (QWidget* days = buildSpecialDays(contact)) {
        column->addWidget(days);
    }
    if (!contact.tags().isEmpty()) {
        auto* tags = new QWidget;
        tags->setObjectName(u"tagsSection"_s);
        auto* tagsColumn = new QVBoxLayout(tags);
        tagsColumn->setContentsMargins(0, 0, 0, 0);
        tagsColumn->addWidget(PeopleParts::sectionHeading(u"TAGS"_s));
        auto* wrap = new QWidget;
        auto* flow = new WrapLayout(wrap, 8, 8);
        for (const QString& tag : contact.tags()) {
            flow->addWidget(new ElegantToneChip(tag, ElegantTone::neutral));
        }
        tagsColumn->addWidget(wrap);
        column->addWidget(tags);
    }
    column->addWidget(buildLists(contact));
    column->addStretch(1);
    return content;
}

QWidget* ContactDetailPage::buildHeader(const Contact& contact)
{
    auto* header = new QWidget;
    header->setObjectName(u"profileHeader"_s);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(8);
    auto* avatar = new PeopleParts::LetterAvatar(
        PeopleRules::initials(contact.name()), 88,
        [](const QWidget*) { return QColor(PeopleColours::kIndigo); },
        [](const QWidget*) { return QColor(PeopleColours::kWhite); });
    avatar->setObjectName(u"contactAvatar"_s);
    avatar->setFillEnd([](const QWidget*) { return QColor(PeopleColours::kAvatarTo); });
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    auto* name = new StyledTextLabel(contact.name(), TextStyles::headlineMedium);
    name->setAlignment(Qt::AlignHCenter);
    column->addWidget(name);
    if (!contact.displayTitle().isEmpty()) {
        auto* title =
            new StyledTextLabel(contact.displayTitle(), TextStyles::bodyMedium, detailSecondary());
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
    }
    const bool isPrivate = contact.type() == ContactType::Private;
    auto* badge = new ElegantToneChip(isPrivate ? u"Private"_s : u"Public"_s,
                                      isPrivate ? ElegantTone::neutral : ElegantTone::info);
    badge->setObjectName(u"visibilityBadge"_s);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    return new ElegantCard(header);
}

QWidget* ContactDetailPage::buildInfoCard(const Contact& contact)
{
    QList<QWidget*> rows;
    const auto filled = [](const std::optional<QString>& value) {
        return value && !value->isEmpty();
    };
    if (filled(contact.email())) {
        rows.append(detailInfoRow(AppIcons::mail, u"Email"_s, *contact.email(),
                                  detailTone(PeopleColours::kEmail)));
    }
    if (filled(contact.phone())) {
        rows.append(detailInfoRow(AppIcons::smartphone, u"Phone"_s, *contact.phone(),
                                  detailTone(PeopleColours::kPhone)));
    }
    if (const std::optional<QString> whatsapp = contact.fullWhatsapp()) {
        rows.append(detailInfoRow(AppIcons::messageCircle, u"WhatsApp"_s, *whatsapp,
                                  detailTone(PeopleColours::kWhatsApp)));
    }
    if (filled(contact.organization())) {
        rows.append(detailInfoRow(AppIcons::briefcase, u"Organization"_s, *contact.organization(),
                                  detailTone(PeopleColours::kIndigo)));
    }
    if (filled(contact.title())) {
        rows.append(detailInfoRow(AppIcons::user, u"Title"_s, *contact.title(),
                                  detailTone(PeopleColours::kTitle)));
    }
    for (const JsonObject& phone : contact.additionalPhones()) {
        rows.append(detailInfoRow(
            AppIcons::smartphone, PeopleRules::entryText(phone, "label", u"Phone"_s),
            PeopleRules::entryText(phone, "number"), detailTone(PeopleColours::kPhone)));
    }
    for (const JsonObject& email : contact.additionalEmails()) {
        rows.append(detailInfoRow(
            AppIcons::mail, PeopleRules::entryText(email, "label", u"Email"_s),
            PeopleRules::entryText(email, "address"), detailTone(PeopleColours::kEmail)));
    }
    if (rows.isEmpty()) {
        return nullptr;
    }
    return detailSectionCard(u"CONTACT INFO"_s, rows, u"contactInfoCard"_s);
}

QWidget* ContactDetailPage::buildAddresses(const Contact& contact)
{
    if (contact.addresses().isEmpty()) {
        return nullptr;
    }
    QList<QWidget*> rows;
    for (const JsonObject& address : contact.addresses()) {
        auto* entry = new QWidget;
        auto* column = new QVBoxLayout(entry);
        column->setContentsMargins(0, 6, 0, 6);
        column->setSpacing(2);
        column->addWidget(
            new StyledTextLabel(PeopleRules::entryText(address, "label", u"Address"_s),
                                TextStyles::labelSmall, detailTertiary()));
        column->addWidget(
            new StyledTextLabel(PeopleRules::addressLine(address), TextStyles::bodyMedium));
        rows.append(entry);
    }
    return detailSectionCard(u"Addresses"_s, rows, u"addressesCard"_s);
}

QWidget* ContactDetailPage::buildWebAndSocial(const Contact& contact)
{
    QList<QWidget*> rows;
    for (const JsonObject& site : contact.websites()) {
        rows.append(detailInfoRow(
            AppIcons::globe, PeopleRules::entryText(site, "label", u"Website"_s),
            PeopleRules::entryText(site, "url"), detailTone(PeopleColours::kEmail), nullptr, true));
    }
    for (const JsonObject& profile : contact.socialProfiles()) {
        const QString label = PeopleRules::entryText(profile, "label");
        const DetailColorSource tone = [label](const QWidget* w) {
            return detailSocialColour(label, w);
        };
        QWidget* glyph = nullptr;
        const QString key = PeopleRules::socialGlyphKey(label);
        if (!key.isEmpty()) {
            if (const std::optional<QString> asset = providerIconAsset(key)) {
                glyph = new AssetIconView(*asset, 18, tone);
                glyph->setObjectName(u"socialGlyph_"_s + key);
            }
        }
        rows.append(detailInfoRow(AppIcons::link,
                                  PeopleRules::entryText(profile, "label", u"Social"_s),
                                  PeopleRules::entryText(profile, "userName"), tone, glyph, true));
    }
    if (rows.isEmpty()) {
        return nullptr;
    }
    return detailSectionCard(u"Web & Social"_s, rows, u"webCard"_s);
}

QWidget* ContactDetailPage::buildSpecialDays(const Contact& contact)
{
    if (contact.specialDays().isEmpty()) {
        return nullptr;
    }
    const QDate today = QDateTime::fromMSecsSinceEpoch(Clock::nowMillis()).toLocalTime().date();
    QList<QWidget*> rows;
    for (const SpecialDay& day : contact.specialDays()) {
        const QDate date = PeopleRules::specialDayDate(day);
        auto* row = detailInfoRow(AppIcons::calendar, day.displayName(),
                                  QLocale(QLocale::English).toString(date, u"MMMM d"_s),
                                  detailTone(detailDayTone(day.type())));
        if (const auto badge =
                PeopleRules::countdownBadge(PeopleRules::daysUntilNextOccurrence(date, today))) {
            auto* chip = new ElegantToneChip(badge->text, badge->soon ? ElegantTone::warning
                                                                      : ElegantTone::success);
            chip->setObjectName(u"countdownBadge"_s);
            static_cast<QHBoxLayout*>(row->layout())->addWidget(chip);
        }
        rows.append(row);
    }
    return detailSectionCard(u"Special Days"_s, rows, u"specialDaysCard"_s);
}

QWidget* ContactDetailPage::buildLists(const Contact& contact)
{
    const QPointer<ContactDetailPage> self(this);
    auto* section = new QWidget;
    section->setObjectName(u"listsSection"_s);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new QHBoxLayout;
    heading->addWidget(PeopleParts::sectionHeading(u"LISTS"_s), 1);
    if (m_controller->mayManageLists()) {
        auto* add = new TextActionButton(
            u"+ Add"_s, TextStyles::labelEmphasis,
            [](const QWidget* w) {
                return AppTheme::accentAdapted(w, QColor(PeopleColours::kIndigo));
            },
            [self] {
                if (self) {
                    AsyncErrors::detach(self->openAddToList());
                }
            });
        add->setObjectName(u"listsAdd"_s);
        add->setAccessibleName(u"Add to lists"_s);
        heading->addWidget(add);
    }
    column->addLayout(heading);
    if (contact.lists().isEmpty()) {
        auto* none = new QWidget;
        none->setObjectName(u"notInLists"_s);
        auto* noneColumn = new QVBoxLayout(none);
        noneColumn->addWidget(new LineIconView(AppIcons::list, 24, detailTertiary()), 0,
                              Qt::AlignHCenter);
        auto* text = new StyledTextLabel(u"Not in any lists yet"_s, TextStyles::bodySmall,
                                         detailSecondary());
        text->setAlignment(Qt::AlignHCenter);
        noneColumn->addWidget(text);
        column->addWidget(new ElegantCard(none));
        return section;
    }
    auto* wrap = new QWidget;
    auto* flow = new WrapLayout(wrap, 8, 8);
    for (const ContactListInfo& list : contact.lists()) {
        auto* chip = new PeopleParts::PillBox;
        chip->setObjectName(u"listChip"_s);
        auto* line = new QHBoxLayout(chip);
        line->setContentsMargins(10, 4, 4, 4);
        line->setSpacing(6);
        line->addWidget(new LineIconView(AppIcons::list, 14, detailTone(PeopleColours::kIndigo)));
        line->addWidget(new StyledTextLabel(list.name(), TextStyles::chipLabel,
                                            detailTone(PeopleColours::kIndigo)));
        if (m_controller->mayManageLists()) {
            const QString id = list.id();
            const QString name = list.name();
            auto* remove = new TopBarIconButton(
                AppIcons::close, u"Remove from "_s + name, this,
                [this, id, name] { AsyncErrors::detach(removeFromList(id, name)); }, chip);
            line->addWidget(remove);
        }
        flow->addWidget(chip);
    }
    column->addWidget(wrap);
    return section;
}

QCoro::Task<void> ContactDetailPage::openEdit()
{
    if (!m_env.openEdit) {
        co_return;
    }
    const QPointer<ContactDetailPage> self(this);
    auto opening = m_env.openEdit(this, m_controller->contactId());
    const bool saved = co_await std::move(opening);
    if (self && saved) {
        AsyncErrors::detach(self->m_controller->load());
    }
}

QCoro::Task<void> ContactDetailPage::openAddToList()
{
    const QPointer<ContactDetailPage> self(this);
    ContactDetailController* controller = m_controller.get();
    auto fetching = withElegantLoading(this, u"Loading lists..."_s,
                                       [controller] { return controller->fetchLists(); });
    const auto answer = co_await std::move(fetching);
    if (!self || !answer) {
        co_return;
    }
    if (const QString* failure = std::get_if<QString>(&*answer)) {
        showError(this, u"Failed to load contact lists"_s, *failure);
        co_return;
    }
    const QList<ContactList>& lists = std::get<QList<ContactList>>(*answer);
    if (lists.isEmpty()) {
        showInfo(this, u"No contact lists available"_s, u"Create a list first."_s);
        co_return;
    }
    QSet<QString> members;
    if (m_controller->contact()) {
        for (const ContactListInfo& info : m_controller->contact()->lists()) {
            members.insert(info.id());
        }
    }
    auto chosen = std::make_shared<QStringList>();
    auto* sheet =
        new DetailListPickSheet(lists, members, [chosen](QStringList ids) { *chosen = ids; });
    auto showing = showElegantSheetValue(this, sheet, ElegantSheetOptions{u"Add to Lists"_s, true});
    co_await std::move(showing);
    if (!self || chosen->isEmpty()) {
        co_return;
    }
    const qsizetype count = chosen->size();
    auto adding = m_controller->addToLists(*chosen);
    const auto result = co_await std::move(adding);
    if (!self || !result) {
        co_return;
    }
    if (!result->ok) {
        showError(this, u"Failed to add to lists"_s, result->message);
        co_return;
    }
    showSuccess(this,
                u"Added to "_s + QString::number(count) + (count == 1 ? u" list"_s : u" lists"_s));
    AsyncErrors::detach(m_controller->load());
}

QCoro::Task<void> ContactDetailPage::removeFromList(QString listId, QString listName)
{
    const QString who =
        m_controller->contact() ? m_controller->contact()->name() : u"this contact"_s;
    ContactDetailController* controller = m_controller.get();
    auto removing = PeopleParts::confirmedChange(
        this,
        {.title = u"Remove from List"_s,
         .confirmLabel = u"Remove"_s,
         .body = u"Remove "_s + who + u" from \""_s + listName + u"\"?"_s,
         .failedTitle = u"Failed to remove from list"_s},
        [this, controller, listId] {
            return withElegantLoading(this, u"Removing from list..."_s, [controller, listId] {
                return controller->removeFromList(listId);
            });
        });
    if (!co_await std::move(removing)) {
        co_return;
    }
    showSuccess(this, u"Removed from \""_s + listName + u"\""_s);
    auto reloading = m_controller->load();
    co_await std::move(reloading);
}

QCoro::Task<void> ContactDetailPage::confirmDelete()
{
    ContactDetailController* controller = m_controller.get();
    auto deleting =
        PeopleParts::confirmedChange(this,
                                     {.title = u"Delete Contact?"_s,
                                      .confirmLabel = u"Delete"_s,
                                      .body = u"This action cannot be undone."_s,
                                      .failedTitle = u"Failed to delete"_s},
                                     [controller] { return controller->deleteContact(); });
    if (!co_await std::move(deleting)) {
        co_return;
    }
    QWidget* toastContext = window();
    PeopleParts::popPage(this);
    showSuccess(toastContext, u"Contact deleted"_s);
}
