#include "pages/profile/help_hub_page.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/band_box.h"
#include "theme/ui/centered_list_view.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/text_controller.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

using HelpCatalogue::HelpActionKind;
using HelpCatalogue::HelpHowTo;
using HelpCatalogue::HelpItemType;
using HelpCatalogue::HelpPrompt;

namespace HelpHubParts {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

bool contains(const QString& text, const QString& query)
{
    return text.toLower().contains(query);
}

bool promptMatches(const HelpPrompt& prompt, const QString& query)
{
    if (query.isEmpty() || contains(prompt.question, query)) {
        return true;
    }
    return std::any_of(prompt.examples.cbegin(), prompt.examples.cend(),
                       [&](const QString& example) { return contains(example, query); });
}

bool howToMatches(const HelpHowTo& howTo, const QString& query)
{
    if (query.isEmpty() || contains(howTo.title, query) || contains(howTo.summary, query)) {
        return true;
    }
    return std::any_of(
        howTo.steps.cbegin(), howTo.steps.cend(),
        [&](const HelpCatalogue::HelpStep& step) { return contains(step.text, query); });
}

bool topicOk(const QList<HelpTopic>& topics, const std::optional<HelpTopic>& topic)
{
    return !topic || topics.contains(*topic);
}

} // namespace HelpHubParts

HelpHubPage::HelpHubPage(std::optional<HelpItemType> kind, std::optional<HelpTopic> topic,
                         Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_search(new TextController({}, this))
    , m_topic(topic)
    , m_pdf(environment.pdf ? std::move(environment.pdf)
                            : std::make_unique<SupporterPdfController>())
    , m_openExternal(std::move(environment.openExternal))
{
    connect(m_pdf.get(), &SupporterPdfController::changed, this, [this] {
        refresh();
        if (m_pdf->isPreparing()) {
            showInfo(this, QStringLiteral("Preparing your invite PDF\u2026"));
        }
    });
    connect(m_pdf.get(), &SupporterPdfController::ready, this, [this](const QUrl& url) {
        if (m_openExternal) {
            m_openExternal(url);
        }
        showSuccess(this, QStringLiteral("Your invite PDF is ready to save or share."));
    });
    connect(m_pdf.get(), &SupporterPdfController::failed, this, [this] {
        showError(this, QStringLiteral("I couldn't build your PDF just now. Please try again."));
    });
    setObjectName(QStringLiteral("HelpHubPage"));
    if (kind == HelpItemType::prompt) {
        m_type = TypeFilter::prompts;
    } else if (kind == HelpItemType::howTo) {
        m_type = TypeFilter::howTos;
    }
    connect(m_search, &TextController::textChanged, this, [this] { refresh(); });
    QPointer<HelpHubPage> self(this);

    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("helpFilterBar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 12, 0, 12);
    barRow->setSpacing(8);
    auto* search = new PageSearchField(m_search, QStringLiteral("Search prompts and how-tos"));
    search->setObjectName(QStringLiteral("helpSearch"));
    barRow->addWidget(search, 1);
    auto* typeButton = new ElegantDropdownButton(typeLabel(m_type));
    typeButton->setObjectName(QStringLiteral("helpTypeFilter"));
    typeButton->setAccessibleName(QStringLiteral("Type"));
    typeButton->setPillHeight(46);
    connect(typeButton, &ElegantPressable::tapped, this, [self] {
        if (self) {
            self->openTypeMenu();
        }
    });
    m_typeButton = typeButton;
    barRow->addWidget(typeButton);
    auto* topicButton =
        new ElegantDropdownButton(m_topic ? helpTopicLabel(*m_topic) : helpTopicAllLabel());
    topicButton->setObjectName(QStringLiteral("helpTopicFilter"));
    topicButton->setAccessibleName(QStringLiteral("Topic"));
    topicButton->setPillHeight(46);
    connect(topicButton, &ElegantPressable::tapped, this, [self] {
        if (self) {
            self->openTopicMenu();
        }
    });
    m_topicButton = topicButton;
    barRow->addWidget(topicButton);
    // The filters line up with the list's rows: the same side padding, then the same band.
    auto* barBand = new QWidget;
    auto* barInset = new QVBoxLayout(barBand);
    barInset->setContentsMargins(16, 0, 16, 0);
    m_barInset = barInset;
    barInset->addWidget(new BandBox(bar, [](const QWidget* context, int available) {
        return CenteredListView::bandWidthFor(context, available);
    }));
    m_listSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_listSlot);
    slot->setContentsMargins(0, 0, 0, 0);

    QWidget* listSlot = m_listSlot;
    ScreenFrame* frame = ScreenFrame::install(
        this,
        {.title = QStringLiteral("Help"),
         .intro =
             PageIntroCard::Params{
                 .pageId = QStringLiteral("profile.help"),
                 .title = QStringLiteral("Help"),
                 .description = QStringLiteral("Things you can ask me to do, and step-by-step "
                                               "guides. Copy a prompt into chat, or follow a "
                                               "how-to. Search or filter to find what you need."),
             },
         .showBack = true,
         .fullWidth = true,
         // The filters stay above the list.
         .header = barBand,
         .states = {.content = [listSlot] { return listSlot; }}});
    frame->states()->showContent();
    refresh();
}

HelpHubPage::~HelpHubPage() = default;

QString HelpHubPage::typeLabel(TypeFilter type)
{
    switch (type) {
    case TypeFilter::prompts:
        return QStringLiteral("Prompts");
    case TypeFilter::howTos:
        return QStringLiteral("How-tos");
    case TypeFilter::all:
        break;
    }
    return QStringLiteral("All types");
}

QList<int> HelpHubPage::visiblePrompts(TypeFilter type, const std::optional<HelpTopic>& topic,
                                       const QString& query)
{
    QList<int> out;
    if (type == TypeFilter::howTos) {
        return out;
    }
    const QString needle = query.trimmed().toLower();
    const QList<HelpPrompt>& prompts = HelpCatalogue::helpPrompts();
    for (int i = 0; i < prompts.size(); ++i) {
        if (HelpHubParts::topicOk(prompts.at(i).topics, topic) &&
            HelpHubParts::promptMatches(prompts.at(i), needle)) {
            out.append(i);
        }
    }
    return out;
}

QList<int> HelpHubPage::visibleHowTos(TypeFilter type, const std::optional<HelpTopic>& topic,
                                      const QString& query)
{
    QList<int> out;
    if (type == TypeFilter::prompts) {
        return out;
    }
    const QString needle = query.trimmed().toLower();
    const QList<HelpHowTo>& howTos = HelpCatalogue::helpHowTos();
    for (int i = 0; i < howTos.size(); ++i) {
        if (HelpHubParts::topicOk(howTos.at(i).topics, topic) &&
            HelpHubParts::howToMatches(howTos.at(i), needle)) {
            out.append(i);
        }
    }
    return out;
}

QList<HelpHubPage::Row>
HelpHubPage::buildRows(TypeFilter type, const std::optional<HelpTopic>& topic, const QString& query)
{
    const QList<int> prompts = visiblePrompts(type, topic, query);
    const QList<int> howTos = visibleHowTos(type, topic, query);
    QList<Row> rows;
    for (HelpTopic group : allHelpTopics()) {
        QList<Row> items;
        for (int index : howTos) {
            if (HelpCatalogue::helpHowTos().at(index).primaryTopic() == group) {
                items.append({Row::Kind::howTo, group, index});
            }
        }
        for (int index : prompts) {
            if (HelpCatalogue::helpPrompts().at(index).primaryTopic() == group) {
                items.append({Row::Kind::prompt, group, index});
            }
        }
        if (!items.isEmpty()) {
            rows.append({Row::Kind::heading, group, -1, rows.isEmpty()});
            rows.append(items);
        }
    }
    return rows;
}

void HelpHubPage::setTypeFilter(TypeFilter type)
{
    m_type = type;
    if (m_typeButton) {
        m_typeButton->setLabel(typeLabel(type));
    }
    refresh();
}

void HelpHubPage::setTopic(std::optional<HelpTopic> topic)
{
    m_topic = topic;
    if (m_topicButton) {
        m_topicButton->setLabel(topic ? helpTopicLabel(*topic) : helpTopicAllLabel());
    }
    refresh();
}

void HelpHubPage::openTypeMenu()
{
    QList<ElegantPopupItem> items;
    const auto add = [&](TypeFilter type, std::optional<AppIcon> icon, const QString& asset) {
        ElegantPopupItem item;
        item.value = int(type);
        item.label = typeLabel(type);
        item.icon = icon;
        item.iconAsset = asset;
        item.selected = m_type == type;
        items.append(item);
    };
    add(TypeFilter::all, std::nullopt, QStringLiteral("assets/icons/filter.svg"));
    add(TypeFilter::prompts, AppIcons::messageSquareText, {});
    add(TypeFilter::howTos, AppIcons::lightbulb, {});
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 190;
    showElegantPopup(
        m_typeButton, items, this,
        [this](const QVariant& value) { setTypeFilter(static_cast<TypeFilter>(value.toInt())); },
        options);
}

void HelpHubPage::openTopicMenu()
{
    QList<ElegantPopupItem> items;
    ElegantPopupItem all;
    all.value = -1;
    all.label = helpTopicAllLabel();
    all.iconAsset = QStringLiteral("assets/icons/filter.svg");
    all.selected = !m_topic;
    items.append(all);
    for (HelpTopic topic : allHelpTopics()) {
        ElegantPopupItem item;
        item.value = int(topic);
        item.label = helpTopicLabel(topic);
        item.iconAsset = helpTopicIcon(topic);
        item.selected = m_topic == topic;
        items.append(item);
    }
    ElegantPopupOptions options;
    options.align = PopupAlign::end;
    options.menuWidth = 230;
    showElegantPopup(
        m_topicButton, items, this,
        [this](const QVariant& value) {
            const int chosen = value.toInt();
            setTopic(chosen < 0 ? std::nullopt
                                : std::optional<HelpTopic>(static_cast<HelpTopic>(chosen)));
        },
        options);
}

void HelpHubPage::refresh()
{
    m_rows = buildRows(m_type, m_topic, m_search->text());
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    if (m_rows.isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("helpEmpty"));
        auto* column = new QVBoxLayout(empty);
        column->setContentsMargins(24, 48, 24, 48);
        column->setSpacing(12);
        column->addWidget(new LineIconView(AppIcons::search, 40, HelpHubParts::secondary), 0,
                          Qt::AlignHCenter);
        auto* text = new StyledTextLabel(
            QStringLiteral("Nothing matches that yet. Try a different word or clear the filters."),
            TextStyles::cardText, HelpHubParts::secondary);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
        column->addStretch(1);
        m_list = empty;
    } else {
        QPointer<HelpHubPage> self(this);
        CenteredListView::Params params;
        params.itemCount = int(m_rows.size());
        params.itemBuilder = [self](QWidget*, int index) -> QWidget* {
            return self ? self->buildRow(index) : nullptr;
        };
        params.padding = QMarginsF(16, 0, 16, 24);
        auto* list = new CenteredListView(params);
        list->setObjectName(QStringLiteral("helpList"));
        m_list = list;
        // The list's scroll bar narrows its rows; the filters above narrow with them.
        QScrollBar* bar = list->verticalScrollBar();
        const auto follow = [self, bar] {
            if (self && self->m_barInset) {
                // As needed: the bar shows exactly when there is something to scroll.
                const int scrollBar = bar->maximum() > 0 ? bar->sizeHint().width() : 0;
                self->m_barInset->setContentsMargins(16, 0, 16 + scrollBar, 0);
            }
        };
        connect(bar, &QScrollBar::rangeChanged, this, follow);
        follow();
    }
    m_listSlot->layout()->addWidget(m_list);
}

QWidget* HelpHubPage::buildRow(int index)
{
    using namespace HelpHubParts;
    if (index < 0 || index >= m_rows.size()) {
        return nullptr;
    }
    const Row& row = m_rows.at(index);
    QPointer<HelpHubPage> self(this);
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    if (row.kind == Row::Kind::heading) {
        column->setContentsMargins(0, row.first ? 8 : 24, 0, 8);
        auto* label = new ElegantSectionLabel(helpTopicLabel(row.topic));
        label->setObjectName(QStringLiteral("helpHeading"));
        column->addWidget(label);
        return box;
    }
    column->setContentsMargins(0, 0, 0, 8);
    auto* inner = new QWidget;
    auto* innerColumn = new QVBoxLayout(inner);
    innerColumn->setContentsMargins(0, 0, 0, 0);
    innerColumn->setSpacing(8);
    ElegantAccordion::Options options;
    QString title;
    if (row.kind == Row::Kind::prompt) {
        const HelpPrompt& prompt = HelpCatalogue::helpPrompts().at(row.index);
        title = prompt.question;
        options.leading = AppIcons::messageSquareText;
        for (const QString& example : prompt.examples) {
            auto* block = new QWidget;
            auto* line = new QHBoxLayout(block);
            line->setContentsMargins(12, 8, 8, 8);
            line->setSpacing(8);
            auto* text = new StyledTextLabel(example, TextStyles::cardText);
            text->setObjectName(QStringLiteral("helpExample"));
            line->addWidget(text, 1);
            auto* copyButton = new TopBarIconButton(AppIcons::copy, QStringLiteral("Copy"), this,
                                                    [this, example] { copy(example); });
            copyButton->setObjectName(QStringLiteral("helpCopy"));
            line->addWidget(copyButton, 0, Qt::AlignTop);
            auto* surface = new CleanContainer(block);
            surface->setBorderRadius(8);
            innerColumn->addWidget(surface);
        }
    } else {
        const HelpHowTo& howTo = HelpCatalogue::helpHowTos().at(row.index);
        title = howTo.title;
        options.leading = AppIcons::lightbulb;
        innerColumn->addWidget(new StyledTextLabel(howTo.summary, TextStyles::cardText, secondary));
        for (int i = 0; i < howTo.steps.size(); ++i) {
            auto* line = new QHBoxLayout;
            line->setSpacing(6);
            auto* number = new StyledTextLabel(QString::number(i + 1) + QLatin1Char('.'),
                                               TextStyles::cardText.withWeight(600), accent);
            number->setFixedWidth(22);
            line->addWidget(number, 0, Qt::AlignTop);
            line->addWidget(new StyledTextLabel(howTo.steps.at(i).text, TextStyles::cardText), 1);
            innerColumn->addLayout(line);
        }
        if (howTo.action) {
            const HelpActionKind kind = howTo.action->kind;
            auto* button = new PrimaryButton(howTo.action->label);
            button->setObjectName(QStringLiteral("helpAction"));
            if (!isPreparingPdf()) {
                button->setOnPressed([self, kind] {
                    if (self) {
                        AsyncErrors::detach(self->runAction(kind));
                    }
                });
            }
            innerColumn->addWidget(button, 0, Qt::AlignLeft);
        }
    }
    options.accessibleName = title;
    auto* header = new StyledTextLabel(title, TextStyles::rowTitle);
    auto* accordion = new ElegantAccordion(header, inner, options);
    accordion->setObjectName(row.kind == Row::Kind::prompt ? QStringLiteral("helpPromptRow")
                                                           : QStringLiteral("helpHowToRow"));
    column->addWidget(accordion);
    return box;
}

void HelpHubPage::copy(const QString& text)
{
    QApplication::clipboard()->setText(text);
    showSuccess(this, QStringLiteral("Copied. Paste it into chat with me."));
}

QCoro::Task<void> HelpHubPage::runAction(HelpActionKind kind)
{
    if (kind != HelpActionKind::supporterPdf || isPreparingPdf()) {
        co_return;
    }
    // Touches nothing of the page after the request: the page may be gone by then.
    co_await m_pdf->generate();
}
