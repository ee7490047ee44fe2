#include "pages/templates/template_list_pages.h"

#include "state/templates/template_list_controller.h"
#include "state/templates/template_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/templates/template_list_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QCoro::Task<bool> templateListAsk(QWidget* context, QString title, QString body)
{
    ElegantConfirmOptions options;
    options.body = std::move(body);
    options.destructive = true;
    auto asking = showElegantConfirm(context, std::move(title), u"Remove"_s, options);
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == true;
}

PrimaryButton* templateListNewButton(std::function<void()> onPressed)
{
    auto* button = new PrimaryButton(u"New template"_s, std::move(onPressed));
    button->setAppIcon(AppIcons::plus);
    button->setObjectName(u"templateNew"_s);
    button->setAccessibleName(u"New template"_s);
    return button;
}

} // namespace

TemplateListPage::TemplateListPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_search(new TextController({}, this))
{
    Q_ASSERT(m_env.controller);
    m_env.controller->setParent(this);
    if (!m_env.confirm) {
        m_env.confirm = templateListAsk;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TemplateListController* c = m_env.controller.get();
    connect(m_search, &TextController::textChanged, c, &TemplateListController::setSearchText);
    connect(c, &TemplateListController::changed, this, &TemplateListPage::rebuild);
    connect(c, &TemplateListController::rowsChanged, this, &TemplateListPage::resetRows);
    connect(c, &TemplateListController::feedback, this,
            [this](TemplateListController::Feedback kind, const QString& text) {
                if (kind == TemplateListController::Feedback::success) {
                    showSuccess(this, text);
                } else {
                    showError(this, text);
                }
            });
    m_page = buildListPage();
    layout->addWidget(m_page);
    rebuild();
    AsyncErrors::detach(c->load());
    AsyncErrors::detach(c->autoSync());
}

TemplateListPage::~TemplateListPage() = default;

SetupListPage* TemplateListPage::listPage() const
{
    return m_page.data();
}

QCoro::Task<void> TemplateListPage::openForm(std::optional<MessageTemplate> messageTemplate)
{
    if (!m_env.openForm) {
        co_return;
    }
    QPointer<TemplateListPage> self(this);
    auto opening = m_env.openForm(std::move(messageTemplate));
    co_await std::move(opening);
    if (!self) {
        co_return;
    }
    auto reloading = self->controller().load();
    co_await std::move(reloading);
}

QCoro::Task<void> TemplateListPage::confirmRemove(MessageTemplate messageTemplate)
{
    QPointer<TemplateListPage> self(this);
    const TemplateChannelTexts& texts = controller().texts();
    auto asking = m_env.confirm(this, texts.removeTitle, texts.removeBody);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed) {
        co_return;
    }
    auto removing = self->controller().remove(std::move(messageTemplate));
    co_await std::move(removing);
}

int TemplateListPage::itemCount() const
{
    const TemplateListController& c = controller();
    if (c.templates().isEmpty() || c.displayedCount() == 0) {
        return 1;
    }
    return int(c.displayedCount());
}

void TemplateListPage::resetRows()
{
    const TemplateListController& c = controller();
    // Keeps the bar, and the search field's focus: only the rows change.
    if (m_page && m_page->list() && c.phase() == TemplateListController::Phase::content &&
        !c.templates().isEmpty()) {
        m_page->list()->resetRows(itemCount());
        return;
    }
    rebuild();
}

void TemplateListPage::rebuild()
{
    m_page->setControls(buildControls());
    m_page->refresh();
}

SetupListPage* TemplateListPage::buildListPage()
{
    TemplateListController& c = controller();
    const TemplateChannelTexts& texts = c.texts();
    QPointer<TemplateListPage> self(this);
    SetupListPage::Options options;
    options.title = texts.title;
    options.pageId = texts.introId;
    options.eyebrow = u"What are"_s;
    options.introTitle = texts.title;
    options.description = texts.introText;
    options.onRefresh = [self]() -> QCoro::Task<void> {
        if (!self) {
            co_return;
        }
        auto loading = self->controller().load();
        co_await std::move(loading);
    };
    options.skeletonCount = 3;
    options.rowCount = [this] { return itemCount(); };
    options.itemBuilder = [this](QWidget*, int index) { return buildItem(index); };
    options.showControls = true;
    auto* page = new SetupListPage(options);
    PhaseSource source = phasesOf(&c);
    // The rows are built anew from the data of every change.
    source.rebuildContent = true;
    page->follow(std::move(source));
    return page;
}

ElegantListControls* TemplateListPage::buildControls()
{
    TemplateListController& c = controller();
    QPointer<TemplateListPage> self(this);
    if (c.templates().isEmpty()) {
        return nullptr;
    }
    ElegantListControls::Params params;
    params.searchController = m_search;
    params.searchHint = u"Search templates"_s;
    const auto filters = TemplateRules::statusFilters(c.channel());
    if (!filters.isEmpty()) {
        ListControlsDropdown filter;
        filter.label = u"All statuses"_s;
        for (const auto& [value, label] : filters) {
            ElegantPopupItem item;
            if (value) {
                item.value = *value;
            }
            item.label = label;
            item.selected = value == c.statusFilter();
            if (item.selected) {
                filter.label = label;
            }
            filter.items.append(item);
        }
        filter.onSelected = [self](const QVariant& value) {
            if (self) {
                self->controller().setStatusFilter(
                    value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt);
            }
        };
        params.filters = {filter};
    }
    const bool byName = c.sort() == TemplateRules::TemplateSort::nameAscending;
    ListControlsDropdown sort;
    sort.label = byName ? u"Name A to Z"_s : u"Newest"_s;
    ElegantPopupItem newest;
    newest.value = u"newest"_s;
    newest.label = u"Newest"_s;
    newest.selected = !byName;
    ElegantPopupItem az;
    az.value = u"az"_s;
    az.label = u"Name A to Z"_s;
    az.selected = byName;
    sort.items = {newest, az};
    sort.onSelected = [self](const QVariant& value) {
        if (self) {
            self->controller().setSort(value.toString() == u"az"_s
                                           ? TemplateRules::TemplateSort::nameAscending
                                           : TemplateRules::TemplateSort::newest);
        }
    };
    params.sort = sort;
    if (c.channel() == TemplateChannel::whatsApp) {
        if (c.isSyncing()) {
            auto* spinner = new IndeterminateSpinner(18, 2);
            spinner->setObjectName(u"templateSyncing"_s);
            spinner->setAccessibleName(u"Checking status"_s);
            spinner->setColorSource([](const QWidget* w) { return AppTheme::tokens(w).accent; });
            params.actions.append(spinner);
        } else {
            auto* check = new TextActionButton(
                u"\u21bb  Check status"_s, TextStyles::labelStrong,
                [](const QWidget* w) { return AppTheme::tokens(w).accent; },
                [self] {
                    if (self) {
                        AsyncErrors::detach(self->controller().sync());
                    }
                });
            check->setObjectName(u"templateCheckStatus"_s);
            check->setAccessibleName(u"Check status"_s);
            params.actions.append(check);
        }
    }
    params.primaryAction = templateListNewButton([self] {
        if (self) {
            AsyncErrors::detach(self->openForm(std::nullopt));
        }
    });
    return new ElegantListControls(std::move(params));
}

QWidget* TemplateListPage::buildItem(int index)
{
    const TemplateListController& c = controller();
    auto* box = new QWidget;
    auto* line = new QVBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 8);
    QPointer<TemplateListPage> self(this);
    const auto openNew = [self] {
        if (self) {
            AsyncErrors::detach(self->openForm(std::nullopt));
        }
    };
    if (c.templates().isEmpty()) {
        const TemplateChannelTexts& texts = c.texts();
        auto* empty = new ElegantEmptyState(
            {.icon = c.channel() == TemplateChannel::email   ? AppIcons::mail
                     : c.channel() == TemplateChannel::voice ? AppIcons::mic
                                                             : AppIcons::messageSquareText,
             .title = texts.emptyTitle,
             .message = texts.emptyText,
             .action = templateListNewButton(openNew)});
        empty->setObjectName(u"templateEmpty"_s);
        line->addWidget(empty);
        return box;
    }
    if (c.displayedCount() == 0) {
        auto* none = new StyledTextLabel(u"Nothing matches your search."_s, TextStyles::cardText,
                                         AppTheme::txtSecondary);
        none->setObjectName(u"templateNoMatch"_s);
        none->setAlignment(Qt::AlignHCenter);
        line->setContentsMargins(0, 24, 0, 24);
        line->addWidget(none);
        return box;
    }
    if (index < 0 || index >= c.displayedCount()) {
        delete box;
        return nullptr;
    }
    const MessageTemplate& t = c.displayedAt(index);
    TemplateListRow::Params params{t,
                                   index % 2 == 1,
                                   TemplateRules::subtitle(c.channel(), t),
                                   TemplateRules::statusLabel(c.channel(), t),
                                   TemplateRules::statusTooltip(c.channel(), t),
                                   TemplateRules::canEdit(c.channel(), t.status()),
                                   [self, t] {
                                       if (self) {
                                           AsyncErrors::detach(self->openForm(t));
                                       }
                                   },
                                   [self, t] {
                                       if (self) {
                                           AsyncErrors::detach(self->confirmRemove(t));
                                       }
                                   }};
    line->addWidget(new TemplateListRow(std::move(params)));
    return box;
}

WhatsAppTemplatesPage::WhatsAppTemplatesPage(Environment environment, QWidget* parent)
    : TemplateListPage(std::move(environment), parent)
{
    setObjectName(u"WhatsAppTemplatesPage"_s);
}

EmailTemplatesPage::EmailTemplatesPage(Environment environment, QWidget* parent)
    : TemplateListPage(std::move(environment), parent)
{
    setObjectName(u"EmailTemplatesPage"_s);
}

SmsTemplatesPage::SmsTemplatesPage(Environment environment, QWidget* parent)
    : TemplateListPage(std::move(environment), parent)
{
    setObjectName(u"SmsTemplatesPage"_s);
}

VoiceTemplatesPage::VoiceTemplatesPage(Environment environment, QWidget* parent)
    : TemplateListPage(std::move(environment), parent)
{
    setObjectName(u"VoiceTemplatesPage"_s);
}
