#include "pages/memory/memory_page.h"

#include "pages/reports/report_parts.h"
#include "state/notes/note_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/button_busy_ring.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

ReportParts::ColorSource memoryAccent()
{
    return [](const QWidget* w) { return AppTheme::accentAdapted(w, AppTheme::infoClr(w)); };
}

QCoro::Task<bool> confirmRuleForget(QWidget* context)
{
    auto asking = showElegantConfirm(
        context, u"Forget this rule?"_s, u"Forget it"_s,
        {.body = u"I'll stop following it. You can add it again later if you change your mind."_s,
         .destructive = true});
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer == std::optional(true);
}

void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace

MemoryHistorySheet::MemoryHistorySheet(std::unique_ptr<MemoryHistoryController> controller,
                                       QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(u"memoryHistory"_s);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);
    connect(m_controller.get(), &MemoryHistoryController::changed, this, &MemoryHistorySheet::sync);
    sync();
    AsyncErrors::detach(m_controller->load());
}

MemoryHistorySheet::~MemoryHistorySheet()
{
    m_controller.reset();
}

void MemoryHistorySheet::sync()
{
    clearLayout(m_layout);
    MemoryHistoryController& c = *m_controller;
    if (c.isLoading()) {
        for (int i = 0; i < 2; ++i) {
            auto* card = new ElegantCard(CardStyles::report);
            card->layout()->addWidget(new SkeletonLine(0, 12, SkeletonStyles::reportBar));
            card->layout()->addWidget(new SkeletonLine(180, 12, SkeletonStyles::reportBar));
            card->layout()->addWidget(new SkeletonLine(100, 10, SkeletonStyles::reportBar));
            m_layout->addWidget(card);
        }
        return;
    }
    if (c.errorMessage()) {
        m_layout->addWidget(ReportParts::text(*c.errorMessage(), TextStyles::bodyMedium,
                                              ReportParts::secondary(), "historyError"),
                            0, Qt::AlignHCenter);
        auto* retry = new PrimaryButton(u"Try again"_s,
                                        [this] { AsyncErrors::detach(m_controller->load()); });
        m_layout->addWidget(retry, 0, Qt::AlignHCenter);
        return;
    }
    if (c.entries().isEmpty()) {
        m_layout->addWidget(ReportParts::text(u"I don't have earlier versions for this one."_s,
                                              TextStyles::bodyMedium, ReportParts::secondary(),
                                              "historyEmpty"));
        return;
    }
    for (const MemoryHistoryEntry& entry : c.entries()) {
        auto* card = new ElegantCard(CardStyles::report);
        if (entry.current()) {
            card->setAccentBar(memoryAccent());
        }
        card->setObjectName(u"historyEntry"_s);
        if (!entry.title().isEmpty()) {
            card->layout()->addWidget(
                ReportParts::text(entry.title(), TextStyles::labelStrong, ReportParts::primary()));
        }
        card->layout()->addWidget(
            ReportParts::text(entry.content(), TextStyles::bodyMedium, ReportParts::primary()));
        const QString span = NoteRules::spanText(entry);
        auto* spanRow = new QWidget;
        auto* row = new QHBoxLayout(spanRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        if (entry.current()) {
            auto* chip = new ElegantToneChip(u"Current"_s, ElegantTone::neutral, true);
            chip->setObjectName(u"historyCurrent"_s);
            row->addWidget(chip);
        }
        row->addWidget(
            ReportParts::text(
                span, entry.current() ? TextStyles::caption.withWeight(600) : TextStyles::caption,
                entry.current() ? memoryAccent() : ReportParts::secondary(), "historySpan"),
            1);
        card->layout()->addWidget(spanRow);
        m_layout->addWidget(card);
    }
}

PlaybookRuleSheet::PlaybookRuleSheet(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"playbookRuleSheet"_s);
    if (!m_env.confirmForget) {
        m_env.confirmForget = confirmRuleForget;
    }
    if (!m_env.close) {
        m_env.close = [this](bool changed) {
            if (ElegantRoute* route = ElegantRoute::of(this)) {
                route->pop(changed);
            }
        };
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(
        ReportParts::text(u"Title"_s, TextStyles::labelSmall, ReportParts::secondary()));
    m_title = new ElegantTextField;
    m_title->setObjectName(u"ruleTitle"_s);
    m_title->setAccessibleName(u"Title"_s);
    m_title->setHintText(QLatin1String(PlaybookRuleController::kUntitled));
    m_title->setText(m_env.controller->initialTitle());
    layout->addWidget(m_title);
    layout->addWidget(ReportParts::text(u"What I should keep in mind"_s, TextStyles::labelSmall,
                                        ReportParts::secondary()));
    m_content = new ElegantTextField;
    m_content->setObjectName(u"ruleContent"_s);
    m_content->setAccessibleName(u"What I should keep in mind"_s);
    m_content->setKeyboardType(ElegantTextField::KeyboardType::multiline);
    m_content->setMinLines(3);
    m_content->setText(m_env.controller->rule().content());
    layout->addWidget(m_content);
    m_error = ReportParts::text(
        QString(), TextStyles::labelSmallStrong,
        [](const QWidget* w) { return AppTheme::warningClr(w); }, "ruleError");
    layout->addWidget(m_error);
    QBoxLayout* actions = nullptr;
    QWidget* row = ReportParts::row(&actions, 8);
    auto* forget = new TextActionButton(u"Forget"_s, TextStyles::labelStrong,
                                        ReportParts::secondary(), [this] { this->forget(); });
    forget->setObjectName(u"ruleForget"_s);
    forget->setAccessibleName(u"Forget"_s);
    m_forgetButton = forget;
    auto* saveButton = new PrimaryButton(u"Save"_s, [this] { save(); });
    saveButton->setObjectName(u"ruleSave"_s);
    m_saveButton = saveButton;
    // While busy a 16-pixel white ring takes the label's place.
    m_saveBusy = new ButtonBusyRing(saveButton, u"Save"_s);
    actions->addWidget(forget);
    actions->addStretch(1);
    actions->addWidget(saveButton);
    layout->addWidget(row);
    connect(m_env.controller.get(), &PlaybookRuleController::changed, this,
            &PlaybookRuleSheet::sync);
    sync();
}

PlaybookRuleSheet::~PlaybookRuleSheet()
{
    m_env.controller.reset();
}

void PlaybookRuleSheet::sync()
{
    PlaybookRuleController& c = *m_env.controller;
    const std::optional<QString>& error = c.errorMessage();
    static_cast<StyledTextLabel*>(m_error)->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_saveButton->setEnabled(!c.isBusy());
    m_forgetButton->setEnabled(!c.isBusy());
    m_saveBusy->setBusy(c.isBusy());
}

void PlaybookRuleSheet::save()
{
    auto run = [](QPointer<PlaybookRuleSheet> sheet, QString title,
                  QString content) -> QCoro::Task<void> {
        auto saving = sheet->m_env.controller->save(title, content);
        const bool saved = co_await std::move(saving);
        if (sheet && saved) {
            sheet->m_env.close(true);
        }
    };
    AsyncErrors::detach(run(this, m_title->text(), m_content->text()));
}

void PlaybookRuleSheet::forget()
{
    if (m_env.controller->isBusy()) {
        return;
    }
    auto run = [](QPointer<PlaybookRuleSheet> sheet) -> QCoro::Task<void> {
        auto asking = sheet->m_env.confirmForget(sheet);
        const bool confirmed = co_await std::move(asking);
        if (!sheet || !confirmed) {
            co_return;
        }
        auto forgetting = sheet->m_env.controller->forget();
        const bool forgotten = co_await std::move(forgetting);
        if (sheet && forgotten) {
            sheet->m_env.close(true);
        }
    };
    AsyncErrors::detach(run(this));
}

MemoryPage::MemoryPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(environment.controller))
    , m_env(std::move(environment))
{
    setObjectName(u"MemoryPage"_s);
    m_frame = ScreenFrame::install(
        this,
        {.title = u"Memory"_s,
         .showBack = true,
         .fullWidth = true,
         .states = {
             .loading =
                 [] {
                     QBoxLayout* layout = nullptr;
                     QWidget* column = ReportParts::column(&layout, 12, QMargins(24, 16, 24, 16));
                     for (int i = 0; i < 3; ++i) {
                         auto* tile =
                             new SkeletonBlock({SkeletonShape::bar(QRectF(0, 0, 0, 56), 8)},
                                               SkeletonStyles::reportBar, 56);
                         tile->setFixedHeight(56);
                         layout->addWidget(tile);
                     }
                     layout->addStretch(1);
                     return column;
                 },
             .empty = {},
             .error =
                 [this](const QString& message, std::function<void()>) {
                     auto* card = new ElegantCard(CardStyles::reportSpaced);
                     card->setObjectName(u"memoryError"_s);
                     card->layout()->addWidget(ReportParts::text(message, TextStyles::bodyMedium,
                                                                 ReportParts::primary()));
                     auto* retry = new PrimaryButton(u"Try again"_s, [this] { reload(); });
                     retry->setObjectName(u"memoryRetry"_s);
                     card->layout()->addWidget(retry);
                     QBoxLayout* layout = nullptr;
                     QWidget* column = ReportParts::column(&layout, 0, QMargins(24, 24, 24, 24));
                     layout->addStretch(1);
                     layout->addWidget(ReportParts::centred(card, 480));
                     layout->addStretch(1);
                     return column;
                 },
             .content =
                 [this] {
                     if (m_search) {
                         m_typed = m_search->text();
                     }
                     return buildContent();
                 },
         },
         // A pull loads again with the search field's text (a search takes effect at the next
         // load).
         .onRefresh = [page = QPointer<MemoryPage>(this)]() -> QCoro::Task<void> {
             if (page) {
                 return page->m_controller->load(page->m_search ? page->m_search->text()
                                                                : page->m_typed);
             }
             return []() -> QCoro::Task<void> { co_return; }();
         }});
    m_states = m_frame->states();
    PhaseSource phases;
    phases.phase = [this] {
        // A later load keeps the sections on screen until its answer replaces them.
        if (m_controller->phase() == MemoryController::Phase::content &&
            m_controller->isLoading()) {
            return PageStates::Phase::none;
        }
        return pagePhaseOf(m_controller->phase());
    };
    phases.errorText = [this] { return m_controller->errorMessage().value_or(QString()); };
    phases.retry = [this] { reload(); };
    // The sections show the inventory of the last load, searched with the text typed then.
    phases.rebuildContent = true;
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load());
}

MemoryPage::~MemoryPage()
{
    m_controller.reset();
}

void MemoryPage::reload()
{
    AsyncErrors::detach(m_controller->load(m_search ? m_search->text() : m_typed));
}

QWidget* MemoryPage::buildContent()
{
    QBoxLayout* layout = nullptr;
    QWidget* column = ReportParts::column(&layout, 12, QMargins(0, 16, 0, 24));
    const MemoryInventory& inventory = *m_controller->inventory();
    const bool searching = !m_typed.trimmed().isEmpty();
    if (!inventory.isEmpty() || searching) {
        auto* search = new ElegantTextField;
        search->setObjectName(u"memorySearch"_s);
        search->setHintText(u"Search your memory"_s);
        search->setAccessibleName(u"Search your memory"_s);
        search->setText(m_typed);
        m_search = search;
        layout->addWidget(search);
    }
    if (inventory.isEmpty()) {
        if (searching) {
            layout->addWidget(ReportParts::text(u"Nothing matches your search."_s,
                                                TextStyles::bodyMedium, ReportParts::secondary(),
                                                "memoryNoMatch"));
        } else {
            auto* card = new ElegantCard(CardStyles::reportTight);
            card->setObjectName(u"memoryEmpty"_s);
            static_cast<QBoxLayout*>(card->layout())
                ->addWidget(
                    new LineIconView(AppIcons::lightbulb, 28,
                                     [](const QWidget* w) { return AppTheme::txtTertiary(w); }),
                    0, Qt::AlignLeft);
            card->layout()->addWidget(ReportParts::text(
                u"I haven't gathered much yet."_s, TextStyles::rowTitle, ReportParts::primary()));
            card->layout()->addWidget(ReportParts::text(
                u"As you chat with me and I watch your subjects, this will fill up."_s,
                TextStyles::bodyMedium, ReportParts::secondary()));
            layout->addWidget(card);
        }
    } else {
        struct Section {
            const MemorySection* items;
            QString heading;
            QString subtitle;
            RowKind kind;
        };
        const QList<Section> sections{
            {&inventory.pendingReview(), u"Caught from chat"_s,
             u"Things I overheard. Confirm to keep or discard."_s, RowKind::pendingReview},
            {&inventory.playbook(), u"Rules I keep"_s,
             u"Operating rules, preferences, and facts you've told me."_s, RowKind::playbook},
            {&inventory.topicBriefs(), u"Topic briefs"_s,
             u"My daily read on the concerns you've set up."_s, RowKind::brief},
            {&inventory.dailyBriefs(), u"Daily briefs"_s,
             u"My daily read on the things you watch."_s, RowKind::brief},
        };
        for (const Section& section : sections) {
            if (section.items->isEmpty()) {
                continue;
            }
            layout->addSpacing(8);
            layout->addWidget(ReportParts::text(section.heading, TextStyles::sectionLabel,
                                                ReportParts::primary(), "memorySection"));
            layout->addWidget(ReportParts::text(section.subtitle, TextStyles::bodySmall,
                                                ReportParts::tertiary()));
            for (const MemoryNote& item : section.items->items()) {
                layout->addWidget(buildRow(item, section.kind));
            }
        }
    }
    layout->addSpacing(24);
    layout->addStretch(1);
    return ReportParts::scrolling(column, 1280, 96);
}

QWidget* MemoryPage::buildRow(const MemoryNote& item, RowKind kind)
{
    auto* card = new ElegantCard(CardStyles::report);
    card->setOnTap([this, item, kind] { openItem(item, kind); });
    card->setAccessibleName(item.title());
    card->setObjectName(u"memoryRow"_s);
    StyledTextLabel* title =
        ReportParts::text(item.title(), TextStyles::rowTitle, ReportParts::primary());
    title->setWordWrap(false);
    card->layout()->addWidget(title);
    if (!item.content().isEmpty()) {
        StyledTextLabel* content = ReportParts::text(
            NoteRules::oneLine(item.content()), TextStyles::bodySmall, ReportParts::secondary());
        content->setMaxLines(2);
        card->layout()->addWidget(content);
    }
    if (kind == RowKind::playbook && item.hasHistory()) {
        const Timestamp when = item.validFrom().value_or(item.updatedAt());
        auto* chip =
            new ElegantToneChip(u"Updated "_s + NoteRules::shortDate(when), ChipStyles::report);
        chip->setObjectName(u"memoryHistoryChip"_s);
        chip->setOnTap([this, item] { openHistory(item); });
        chip->setAccessibleName(u"Earlier versions of "_s + item.title());
        static_cast<QBoxLayout*>(card->layout())->addWidget(chip, 0, Qt::AlignLeft);
    }
    return card;
}

void MemoryPage::openItem(const MemoryNote& item, RowKind kind)
{
    auto run = [](QPointer<MemoryPage> page, MemoryNote item, RowKind kind) -> QCoro::Task<void> {
        bool changed = false;
        if (kind == RowKind::pendingReview) {
            if (!page->m_env.review) {
                co_return;
            }
            auto reviewing = page->m_env.review(page, item);
            changed = co_await std::move(reviewing);
        } else if (kind == RowKind::brief) {
            auto* body = new QWidget;
            auto* column = new QVBoxLayout(body);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(16);
            column->addWidget(
                ReportParts::text(item.content(), TextStyles::bodyMedium, ReportParts::primary()));
            column->addWidget(ReportParts::text(
                u"Briefs refresh nightly. To correct something here, tell me as a rule and I'll "
                "honor it next time."_s,
                TextStyles::bodySmall.withItalic(), ReportParts::tertiary(), "memoryBriefNote"));
            auto sheet = showElegantSheet(page, body, {.title = item.title(), .scrollable = true});
            co_await std::move(sheet);
        } else {
            auto* sheetBody =
                new PlaybookRuleSheet({.controller = std::make_unique<PlaybookRuleController>(
                                           page->m_controller->api(), item)});
            auto sheet = showElegantSheet<bool>(page, sheetBody,
                                                {.title = u"Rule details"_s, .scrollable = true});
            changed = (co_await std::move(sheet)) == std::optional(true);
        }
        if (page && changed) {
            page->reload();
        }
    };
    AsyncErrors::detach(run(this, item, kind));
}

void MemoryPage::openHistory(const MemoryNote& item)
{
    auto* sheetBody = new MemoryHistorySheet(
        std::make_unique<MemoryHistoryController>(m_controller->api(), item.id()));
    auto run = [](QPointer<MemoryPage> page, QWidget* body) -> QCoro::Task<void> {
        auto sheet =
            showElegantSheet(page, body, {.title = u"Earlier versions"_s, .scrollable = true});
        co_await std::move(sheet);
    };
    AsyncErrors::detach(run(this, sheetBody));
}
