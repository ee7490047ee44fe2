#include "pages/profile/competitors_page.h"

#include "pages/landing/leader/landing_parts.h"
#include "pages/profile/add_competitor_dialog.h"
#include "pages/profile/widgets/competitor_avatar.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/competitor_colours.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/competitor_text.h"
#include "utils/text_controller.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <vector>

namespace {

// The card rows: only the rows in view are built, so a list of any length and every search
// keystroke cost the cards on screen. Two cards per row from kTwoColumnWidth of width, else one;
// the rows are laid out again when the width crosses it.
class CompetitorCardList final : public LazyListView {
public:
    using CardBuilder = std::function<QWidget*(int person)>;

    explicit CompetitorCardList(CardBuilder build)
        : m_build(std::move(build))
    {
        setPadding(QMarginsF(24, 8, 24, 24));
        setRowBuilder([this](int row) { return buildRow(row); });
    }

    void showOnly(QList<int> persons)
    {
        m_shown = std::move(persons);
        resetRows(rowsFor(m_columns));
    }
    [[nodiscard]] qsizetype shownCount() const { return m_shown.size(); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        LazyListView::resizeEvent(event);
        const double inner = event->size().width() - padding().left() - padding().right();
        const int columns = inner >= CompetitorsPage::kTwoColumnWidth ? 2 : 1;
        if (columns != m_columns) {
            m_columns = columns;
            resetRows(rowsFor(columns));
        }
    }

private:
    [[nodiscard]] int rowsFor(int columns) const
    {
        return static_cast<int>((m_shown.size() + columns - 1) / columns);
    }

    QWidget* buildRow(int row)
    {
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 16);
        line->setSpacing(16);
        for (int c = 0; c < m_columns; ++c) {
            const qsizetype at = qsizetype(row) * m_columns + c;
            if (at < m_shown.size()) {
                QWidget* card = m_build(m_shown.at(at));
                card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                line->addWidget(card, 1, Qt::AlignTop);
            } else {
                // An empty cell of the same share keeps the last card as wide as the others.
                auto* cell = new QWidget;
                cell->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                line->addWidget(cell, 1);
            }
        }
        return box;
    }

    CardBuilder m_build;
    QList<int> m_shown;
    int m_columns = 1;
};

QColor competitorsAccentOf(const QWidget* w, const QString& platform)
{
    return AppTheme::accentAdapted(w,
                                   QColor::fromRgba(CompetitorColours::platformAccent(platform)));
}

QWidget* competitorsPlatformChip(const CompetitorAccount& account)
{
    const QString platform = account.platform;
    auto* chip = new DecoratedTapSurface(
        Qt::Horizontal, QMarginsF(8, 4, 8, 4), [platform](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::withOpacity(competitorsAccentOf(w, platform), 0.10);
            decoration.radius = CornerRadii::all(4);
            return decoration;
        });
    const auto color = [platform](const QWidget* w) { return competitorsAccentOf(w, platform); };
    if (const std::optional<QString> asset = providerIconAsset(platform.toLower())) {
        chip->box()->addWidget(new AssetIconView(*asset, 12, color));
    } else {
        chip->box()->addWidget(new LineIconView(AppIcons::globe, 12, color));
    }
    chip->box()->addSpacing(5);
    chip->box()->addWidget(new StyledTextLabel(
        QStringLiteral("@") + CompetitorText::displayHandle(account.platformHandle),
        TextStyles::caption.withWeight(600), color));
    chip->setObjectName(QStringLiteral("platformChip"));
    return chip;
}

} // namespace

CompetitorsPage::CompetitorsPage(CompetitorService service, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
{
    setObjectName(QStringLiteral("CompetitorsPage"));
    m_search = new TextController({}, this);
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    ScreenFrame* frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Competitors"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("profile.competitors"),
                 .title = QStringLiteral("Competitors"),
                 .description = QStringLiteral(
                     "The people, brands, or candidates I should watch on your behalf."),
                 .eyebrow = QStringLiteral("Who are"),
                 .example = QStringLiteral(
                     "the two opponents in your race, OR the three clothing shops on your street."),
             },
         .showBack = true,
         // The grid takes the height below the intro.
         .states = {.content = [content] { return content; }}});
    frame->states()->showContent();

    QPointer<CompetitorsPage> self(this);
    connect(m_search, &TextController::textChanged, this, [self] {
        if (self) {
            self->applySearch();
        }
    });
    rebuild();
    AsyncErrors::detach(load());
}

CompetitorsPage::~CompetitorsPage() = default;

QList<CompetitorPerson> CompetitorsPage::matching(const QList<CompetitorPerson>& persons,
                                                  const QString& search)
{
    const QString q = search.trimmed().toLower();
    if (q.isEmpty()) {
        return persons;
    }
    QList<CompetitorPerson> found;
    for (const CompetitorPerson& person : persons) {
        bool hit = person.name.toLower().contains(q);
        for (qsizetype i = 0; !hit && i < person.accounts.size(); ++i) {
            const CompetitorAccount& account = person.accounts.at(i);
            hit = account.platformHandle.toLower().contains(q) ||
                  account.displayName.value_or(QString()).toLower().contains(q) ||
                  account.label.value_or(QString()).toLower().contains(q);
        }
        if (hit) {
            found.append(person);
        }
    }
    return found;
}

QList<CompetitorPerson> CompetitorsPage::displayedPersons() const
{
    return matching(m_persons, m_search->text());
}

QString CompetitorsPage::removeQuestion(const CompetitorPerson& person)
{
    return QStringLiteral("Stop tracking ") + person.name + QStringLiteral(" across all ") +
           CompetitorText::counted(person.accounts.size(), QStringLiteral("channel")) +
           QStringLiteral("?");
}

QCoro::Task<void> CompetitorsPage::load()
{
    QPointer<CompetitorsPage> self(this);
    m_state = State::loading;
    rebuild();
    std::optional<QList<CompetitorPerson>> persons = co_await m_service.findCompetitorPersons();
    if (!self) {
        co_return;
    }
    if (persons) {
        self->m_persons = std::move(*persons);
        self->m_state = State::loaded;
    } else {
        self->m_state = State::failed;
    }
    self->rebuild();
}

QCoro::Task<void> CompetitorsPage::add()
{
    QPointer<CompetitorsPage> self(this);
    const std::optional<bool> added = co_await AddCompetitorDialog::show(this, m_service);
    if (self && added == true) {
        co_await self->load();
    }
}

QCoro::Task<void> CompetitorsPage::remove(CompetitorPerson person)
{
    QPointer<CompetitorsPage> self(this);
    ElegantConfirmOptions options;
    options.body = removeQuestion(person);
    options.destructive = true;
    const std::optional<bool> answer = co_await showElegantConfirm(
        this, QStringLiteral("Remove competitor?"), QStringLiteral("Remove"), std::move(options));
    if (!self || answer != true) {
        co_return;
    }
    const QList<CompetitorPerson> copy = m_persons;
    m_persons.removeIf([&](const CompetitorPerson& other) {
        return other.competitorUserId == person.competitorUserId;
    });
    rebuildBody();
    const CompetitorService service = m_service;
    // Every DELETE is under way before the first await.
    std::vector<QCoro::Task<bool>> calls;
    for (const CompetitorAccount& account : person.accounts) {
        calls.push_back(service.removeCompetitor(account.id));
    }
    bool all = true;
    for (QCoro::Task<bool>& call : calls) {
        if (!co_await std::move(call)) {
            all = false;
        }
    }
    if (!self) {
        co_return;
    }
    if (all) {
        showSuccess(self, QStringLiteral("Removed ") + person.name);
        co_return;
    }
    self->m_persons = copy;
    self->rebuildBody();
    showError(self, QStringLiteral("Failed to remove competitor"));
}

void CompetitorsPage::rebuild()
{
    if (m_controls) {
        m_controls->hide();
        m_controls->deleteLater();
    }
    if (m_state == State::loaded && !m_persons.isEmpty()) {
        QPointer<CompetitorsPage> self(this);
        auto* addButton = new PrimaryButton(QStringLiteral("Add competitor"), [self] {
            if (self) {
                AsyncErrors::detach(self->add());
            }
        });
        addButton->setObjectName(QStringLiteral("addCompetitorButton"));
        addButton->setRadius(CornerRadii::all(8));
        addButton->setHeight(44);
        ElegantListControls::Params params;
        params.searchController = m_search;
        params.searchHint = QStringLiteral("Search your competitors");
        params.primaryAction = addButton;
        auto* controls = new ElegantListControls(std::move(params));
        controls->setObjectName(QStringLiteral("competitorControls"));
        m_controls = controls;
        m_column->insertWidget(0, controls);
    }
    rebuildBody();
}

void CompetitorsPage::rebuildBody()
{
    m_grid = nullptr;
    m_noMatch = nullptr;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(24, 24, 24, 24);
    QPointer<CompetitorsPage> self(this);
    const auto openAdd = [self] {
        if (self) {
            AsyncErrors::detach(self->add());
        }
    };
    if (m_state == State::loading) {
        body->setObjectName(QStringLiteral("competitorsLoading"));
        auto* loader = new CircularLoader;
        loader->setFixedSize(32, 32);
        column->addSpacing(48);
        column->addWidget(loader, 0, Qt::AlignHCenter);
    } else if (m_state == State::failed) {
        body->setObjectName(QStringLiteral("competitorsError"));
        auto* retry = new PrimaryButton(QStringLiteral("Retry"), [self] {
            if (self) {
                AsyncErrors::detach(self->load());
            }
        });
        retry->setObjectName(QStringLiteral("competitorsRetry"));
        ElegantEmptyState::Options options;
        options.icon = AppIcons::triangleExclamationPoint;
        options.title = QStringLiteral("Could not load your competitors");
        options.message = QStringLiteral("Check your connection and try again.");
        options.action = retry;
        auto* state = new ElegantEmptyState(options);
        state->setMaximumWidth(480);
        column->addWidget(state, 0, Qt::AlignHCenter);
    } else if (m_persons.isEmpty()) {
        body->setObjectName(QStringLiteral("competitorsEmpty"));
        auto* button = new PrimaryButton(QStringLiteral("Add competitor"), openAdd);
        button->setObjectName(QStringLiteral("emptyAddCompetitor"));
        ElegantEmptyState::Options options;
        options.icon = AppIcons::users;
        options.title = QStringLiteral("No competitors added yet");
        options.action = button;
        auto* state = new ElegantEmptyState(options);
        state->setMaximumWidth(480);
        column->addWidget(state, 0, Qt::AlignHCenter);
    } else {
        body->setObjectName(QStringLiteral("competitorsGrid"));
        column->setContentsMargins(0, 0, 0, 0);
        auto* noMatch = new StyledTextLabel(
            QStringLiteral("Nothing matches your search."), TextStyles::bodySmall,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
        noMatch->setObjectName(QStringLiteral("competitorsNoMatch"));
        auto* noMatchBox = new QWidget;
        auto* noMatchLine = new QVBoxLayout(noMatchBox);
        noMatchLine->setContentsMargins(24, 24, 24, 0);
        noMatchLine->addWidget(noMatch);
        m_noMatch = noMatchBox;
        column->addWidget(noMatchBox);
        const QList<CompetitorPerson> persons = m_persons;
        auto* list = new CompetitorCardList([self, persons](int index) -> QWidget* {
            return self ? self->buildCard(persons.at(index)) : new QWidget;
        });
        list->setObjectName(QStringLiteral("competitorCards"));
        m_grid = list;
        column->addWidget(list, 1);
    }
    if (!m_grid) {
        column->addStretch(1);
    }
    m_body = body;
    m_column->addWidget(body, 1);
    applySearch();
}

bool CompetitorsPage::showsNoMatch() const
{
    return m_noMatch && !m_noMatch->isHidden();
}

int CompetitorsPage::shownCount() const
{
    const auto* grid = static_cast<const CompetitorCardList*>(m_grid.data());
    return grid ? static_cast<int>(grid->shownCount()) : 0;
}

void CompetitorsPage::applySearch()
{
    auto* grid = static_cast<CompetitorCardList*>(m_grid.data());
    if (!grid) {
        return;
    }
    const QString q = m_search->text();
    QList<int> shown;
    for (qsizetype i = 0; i < m_persons.size(); ++i) {
        if (!matching({m_persons.at(i)}, q).isEmpty()) {
            shown.append(int(i));
        }
    }
    grid->showOnly(shown);
    if (m_noMatch) {
        m_noMatch->setVisible(shown.isEmpty());
    }
}

QWidget* CompetitorsPage::buildCard(const CompetitorPerson& person)
{
    const QString id = person.competitorUserId;
    auto* card = new ElegantCard;
    card->setObjectName(QStringLiteral("competitorCard"));
    card->setAccessibleName(person.name);
    card->setOnTap([id] {
        if (!id.isEmpty()) {
            LandingParts::push(QStringLiteral("/profile/competitors/") +
                               QString::fromUtf8(QUrl::toPercentEncoding(id)));
        }
    });
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(new CompetitorAvatar(CompetitorText::initials(person.name), 40, 6, 14));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new StyledTextLabel(person.name, TextStyles::rowHeading);
    name->setWordWrap(false);
    texts->addWidget(name);
    texts->addWidget(new StyledTextLabel(
        CompetitorText::counted(person.accounts.size(), QStringLiteral("channel")) +
            QStringLiteral(" tracked"),
        TextStyles::rowSubtitle, [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    top->addLayout(texts, 1);
    QPointer<CompetitorsPage> self(this);
    auto* remove = new TextActionButton(
        new LineIconView(AppIcons::trash2, 16,
                         [](const QWidget* w) { return AppTheme::txtSecondary(w); }),
        [self, person] {
            if (self) {
                AsyncErrors::detach(self->remove(person));
            }
        });
    remove->setObjectName(QStringLiteral("removePerson"));
    remove->setAccessibleName(QStringLiteral("Remove ") + person.name);
    remove->setPadding(QMarginsF(8, 8, 8, 8));
    top->addWidget(remove, 0, Qt::AlignTop);
    column->addLayout(top);
    for (const CompetitorAccount& account : person.accounts) {
        if (account.label && !account.label->isEmpty()) {
            column->addWidget(
                new StyledTextLabel(*account.label, TextStyles::rowSubtitle.withWeight(400),
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
            break;
        }
    }
    if (!person.accounts.isEmpty()) {
        auto* chips = new QWidget;
        auto* wrap = new WrapLayout(chips, 8, 6);
        for (const CompetitorAccount& account : person.accounts) {
            wrap->addWidget(competitorsPlatformChip(account));
        }
        column->addWidget(chips);
    }
    card->setChild(content);
    return card;
}
