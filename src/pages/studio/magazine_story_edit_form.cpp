#include "pages/studio/magazine_story_edit_form.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/artifact_panel/panel_chrome.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using Json = nlohmann::ordered_json;

namespace StoryEditFormParts {

ElegantTextField* field(const QString& label, const QString& text, int maxLines,
                        std::optional<int> minLines = std::nullopt)
{
    auto* input = new ElegantTextField;
    input->setLabelText(label);
    input->setAccessibleName(label);
    input->setText(text);
    input->setMaxLines(maxLines);
    if (minLines) {
        input->setMinLines(minLines);
    }
    return input;
}

std::optional<QString> trimmedOrNone(const ElegantTextField* input)
{
    const QString text = input->text().trimmed();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QString textOf(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string()
               ? QString::fromStdString(found->get<std::string>())
               : QString();
}

} // namespace StoryEditFormParts

using namespace StoryEditFormParts;

MagazineStoryEditForm::MagazineStoryEditForm(MagazineStoryDraft draft, QWidget* parent)
    : QWidget(parent)
    , m_draft(std::move(draft))
{
    setObjectName(u"storyEditForm"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(12);
    column->addWidget(
        new StyledTextLabel(u"Edit story"_s, TextStyles::cardHeading, &AppTheme::txtPrimary));
    m_headline = field(u"Headline"_s, m_draft.headline(), 1);
    m_kicker = field(u"Kicker (optional)"_s, m_draft.kicker().value_or(QString()), 1);
    m_standfirst = field(u"Standfirst (optional)"_s, m_draft.standfirst().value_or(QString()), 2);
    m_byline = field(u"Byline (optional)"_s, m_draft.byline().value_or(QString()), 1);
    m_body = field(u"Body"_s, m_draft.body(), 16, 8);
    for (ElegantTextField* input : {m_headline, m_kicker, m_standfirst, m_byline, m_body}) {
        column->addWidget(input);
    }
    auto* quotesHead = new QHBoxLayout;
    quotesHead->addWidget(new ElegantSectionLabel(u"Pull quotes"_s), 1);
    QPointer<MagazineStoryEditForm> self(this);
    auto* addRow = new QWidget;
    auto* addLayout = new QHBoxLayout(addRow);
    addLayout->setContentsMargins(8, 4, 8, 4);
    addLayout->setSpacing(4);
    addLayout->addWidget(
        new StyledTextLabel(u"+ Add"_s, TextStyles::labelMedium, &AppTheme::txtPrimary));
    auto* add = new TextActionButton(addRow, [self] {
        if (self) {
            self->addPullQuote();
        }
    });
    add->setObjectName(u"storyAddQuote"_s);
    add->setAccessibleName(u"Add"_s);
    quotesHead->addWidget(add);
    column->addLayout(quotesHead);
    m_quoteColumn = new QVBoxLayout;
    m_quoteColumn->setSpacing(12);
    column->addLayout(m_quoteColumn);
    for (const Json& quote : m_draft.pullQuotes()) {
        addPullQuote(textOf(quote, "text"), textOf(quote, "attribution"));
    }
    auto* saveButton = new PrimaryButton(u"Save changes"_s, [self] {
        if (self) {
            self->save();
        }
    });
    saveButton->setObjectName(u"storySave"_s);
    column->addWidget(saveButton, 0, Qt::AlignRight);
    column->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

void MagazineStoryEditForm::addPullQuote(const QString& text, const QString& attribution)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QVBoxLayout;
    auto* quote = field(u"Quote"_s, text, 2);
    auto* by = field(u"Attribution (optional)"_s, attribution, 1);
    fields->addWidget(quote);
    fields->addWidget(by);
    layout->addLayout(fields, 1);
    QPointer<MagazineStoryEditForm> self(this);
    QPointer<QWidget> rowHandle = row;
    auto* remove = new PanelIconButton(u"Remove quote"_s, AppIcons::close, [self, rowHandle] {
        if (!self || !rowHandle) {
            return;
        }
        for (int i = 0; i < self->m_quotes.size(); ++i) {
            if (self->m_quotes.at(i).row == rowHandle) {
                self->removePullQuote(i);
                return;
            }
        }
    });
    remove->setAccessibleName(u"Remove quote"_s);
    layout->addWidget(remove, 0, Qt::AlignTop);
    m_quoteColumn->addWidget(row);
    m_quotes.append({row, quote, by});
}

void MagazineStoryEditForm::removePullQuote(int index)
{
    if (index < 0 || index >= m_quotes.size()) {
        return;
    }
    QuoteEntry entry = m_quotes.takeAt(index);
    m_quoteColumn->removeWidget(entry.row);
    entry.row->hide();
    entry.row->deleteLater();
}

ElegantTextField* MagazineStoryEditForm::quoteText(int index) const
{
    return index >= 0 && index < m_quotes.size() ? m_quotes.at(index).text : nullptr;
}

ElegantTextField* MagazineStoryEditForm::quoteAttribution(int index) const
{
    return index >= 0 && index < m_quotes.size() ? m_quotes.at(index).attribution : nullptr;
}

std::optional<Json> MagazineStoryEditForm::editedStory()
{
    const QString headline = m_headline->text().trimmed();
    if (headline.isEmpty()) {
        showError(this, u"Add a headline"_s, u"Every story needs one."_s);
        return std::nullopt;
    }
    QList<Json> quotes;
    for (const QuoteEntry& entry : m_quotes) {
        const QString text = entry.text->text().trimmed();
        if (text.isEmpty()) {
            continue;
        }
        Json quote{{"text", text.toStdString()}};
        const QString by = entry.attribution->text().trimmed();
        if (!by.isEmpty()) {
            quote["attribution"] = by.toStdString();
        }
        quotes.append(quote);
    }
    return m_draft.mergedWith(headline, trimmedOrNone(m_kicker), trimmedOrNone(m_standfirst),
                              trimmedOrNone(m_byline), m_body->text(), quotes);
}

void MagazineStoryEditForm::save()
{
    const std::optional<Json> story = editedStory();
    if (!story) {
        return;
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(QString::fromStdString(story->dump()));
    }
}
