#include "pages/decisions/widgets/decision_scope_picker.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using DecisionScope::Mode;

namespace {

QColor scopeAccent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

struct ScopeModeText {
    Mode mode;
    const char* title;
    const char* description;
};

constexpr ScopeModeText kScopeModes[] = {
    {Mode::everywhere, "Everywhere", "I'll check this against everything I see."},
    {Mode::messaging, "Message channels", "WhatsApp, Instagram DMs, Messenger."},
    {Mode::engagement, "Comments & replies", "X, LinkedIn, Facebook, Instagram."},
    {Mode::tracking, "What I track", "News, social platforms, and everything I watch."},
    {Mode::business, "Business tools", "Razorpay, Zoho, and the other apps you connect."},
    {Mode::subject, "A person or topic", "Something specific I already track for you."},
};

// A rounded card behind a mode row or a keep-or-skip option; the chosen one gets an accent
// border.
class ScopeOptionFrame final : public QWidget {
public:
    explicit ScopeOptionFrame(bool selected)
        : m_selected(selected)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_selected ? AppTheme::tokens(this).accent : AppTheme::bdrLight(this),
                            m_selected ? 1.5 : 1));
        painter.setBrush(AppTheme::bgCard(this));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }

private:
    bool m_selected;
};

// The chosen mode row's mark: a disc in the accent colour holding a check in the colour on it.
class ScopeChosenMark final : public QWidget {
public:
    ScopeChosenMark()
    {
        setObjectName(QStringLiteral("scopeChosenMark"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(3, 3, 3, 3);
        layout->addWidget(new LineIconView(
            AppIcons::check, 14, [](const QWidget* w) { return AppTheme::tokens(w).onAccent; }));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(scopeAccent(this));
        const qreal side = qMin(width(), height());
        painter.drawEllipse(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    }
};

QWidget* scopeFramed(QWidget* child, bool selected)
{
    auto* frame = new ScopeOptionFrame(selected);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return frame;
}

QWidget* scopeWrapped(QWidget* child, const QMarginsF& padding)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(int(padding.left()), int(padding.top()), int(padding.right()),
                               int(padding.bottom()));
    layout->addWidget(child);
    return box;
}

} // namespace

DecisionScopePickerForm::DecisionScopePickerForm(QStringList tags,
                                                 DecisionSubjectsLoader loadSubjects,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(tags))
    , m_loadSubjectsFn(std::move(loadSubjects))
{
    setObjectName(QStringLiteral("decisionScopePicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    auto* lead = new StyledTextLabel(QStringLiteral("Pick where I should check for this."),
                                     TextStyles::bodyMedium,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    column->addWidget(lead);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(8);
    column->addWidget(m_body);
    rebuild();
    AsyncErrors::detach(this->loadSubjects());
}

QCoro::Task<void> DecisionScopePickerForm::loadSubjects()
{
    QPointer<DecisionScopePickerForm> self(this);
    QList<DecisionSubjectChoice> subjects;
    if (m_loadSubjectsFn) {
        subjects = co_await m_loadSubjectsFn();
    }
    if (!self) {
        co_return;
    }
    m_subjects = std::move(subjects);
    rebuild();
}

void DecisionScopePickerForm::selectMode(Mode mode)
{
    if (mode == m_model.mode()) {
        return;
    }
    m_model.setMode(mode);
    rebuild();
}

void DecisionScopePickerForm::toggleKey(const QString& key)
{
    switch (m_model.mode()) {
    case Mode::messaging:
        m_model.toggleMessagingChannel(key);
        break;
    case Mode::engagement:
        m_model.toggleEngagementPlatform(key);
        break;
    case Mode::tracking:
        m_model.toggleTrackingPipeline(key);
        break;
    case Mode::business:
        m_model.toggleBusinessVendor(key);
        break;
    case Mode::subject:
        m_model.toggleSubject(key);
        break;
    case Mode::everywhere:
        return;
    }
    rebuild();
}

void DecisionScopePickerForm::setTrackingEverything(bool everything)
{
    m_model.setTrackingEverything(everything);
    rebuild();
}

void DecisionScopePickerForm::setTrackingKeep(bool keep)
{
    m_model.setTrackingKeep(keep);
    rebuild();
}

void DecisionScopePickerForm::submit()
{
    if (!m_model.canSave()) {
        return;
    }
    close(m_model.submit());
}

void DecisionScopePickerForm::cancel()
{
    close(std::nullopt);
}

void DecisionScopePickerForm::close(const std::optional<QStringList>& tags)
{
    QPointer<DecisionScopePickerForm> self(this);
    Q_EMIT finished(tags);
    if (!self) {
        return;
    }
    if (ElegantRoute* route = ElegantRoute::of(this)) {
        route->pop(tags ? QVariant(*tags) : QVariant());
    }
}

void DecisionScopePickerForm::rebuild()
{
    while (QLayoutItem* item = m_bodyLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    for (const ScopeModeText& text : kScopeModes) {
        m_bodyLayout->addWidget(buildModeRow(text.mode, QString::fromUtf8(text.title),
                                             QString::fromUtf8(text.description)));
        if (text.mode == m_model.mode()) {
            if (QWidget* sub = buildSubControls()) {
                m_bodyLayout->addWidget(scopeWrapped(sub, QMarginsF(36, 0, 0, 4)));
            }
        }
    }
    const QString warning = m_model.droppedWarning();
    if (!warning.isEmpty()) {
        auto* line = new StyledTextLabel(warning, TextStyles::caption,
                                         [](const QWidget* w) { return AppTheme::warningClr(w); });
        line->setObjectName(QStringLiteral("scopeDropWarning"));
        line->setWordWrap(true);
        m_bodyLayout->addWidget(line);
    }
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 8, 0, 0);
    row->addStretch(1);
    QPointer<DecisionScopePickerForm> self(this);
    auto* cancelButton =
        new TextActionButton(QStringLiteral("Cancel"), TextStyles::buttonLabel, {}, [self] {
            if (self) {
                self->cancel();
            }
        });
    cancelButton->setObjectName(QStringLiteral("scopeCancel"));
    cancelButton->setAccessibleName(QStringLiteral("Cancel"));
    row->addWidget(cancelButton);
    m_save = new PrimaryButton(QStringLiteral("Save"), [self] {
        if (self) {
            self->submit();
        }
    });
    m_save->setObjectName(QStringLiteral("scopeSave"));
    m_save->setEnabled(m_model.canSave());
    row->addWidget(m_save);
    m_bodyLayout->addWidget(buttons);
}

QWidget* DecisionScopePickerForm::buildModeRow(Mode mode, const QString& title,
                                               const QString& description)
{
    const bool selected = mode == m_model.mode();
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    QWidget* mark = nullptr;
    if (selected) {
        mark = new ScopeChosenMark;
    } else {
        mark = new LineIconView(AppIcons::circle, 20,
                                [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    }
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new StyledTextLabel(title, TextStyles::rowTitle));
    auto* line = new StyledTextLabel(description, TextStyles::rowSubtitle,
                                     [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto* card = scopeFramed(content, selected);
    QPointer<DecisionScopePickerForm> self(this);
    auto* button = new TextActionButton(card, [self, mode] {
        if (self) {
            self->selectMode(mode);
        }
    });
    button->setPadding(QMarginsF());
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The cards run the sheet's whole width, one under the other, not centred at their own.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (QLayout* layout = button->layout()) {
        layout->setAlignment(card, Qt::Alignment());
    }
    button->setObjectName(QStringLiteral("scopeMode"));
    button->setProperty("mode", int(mode));
    button->setProperty("selected", selected);
    button->setAccessibleName(title + (selected ? QStringLiteral(", selected") : QString()));
    return button;
}

QWidget* DecisionScopePickerForm::buildCheckRow(const QString& key, const QString& label,
                                                bool checked, std::function<void()> onToggle)
{
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(10);
    row->addWidget(new LineIconView(
        checked ? AppIcons::squareCheckBig : AppIcons::square, 18,
        checked ? scopeAccent : [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    row->addWidget(new StyledTextLabel(label, TextStyles::labelMedium), 1);
    auto* button = new TextActionButton(content, std::move(onToggle));
    button->setObjectName(QStringLiteral("scopeCheck"));
    button->setProperty("key", key);
    button->setProperty("checked", checked);
    button->setAccessibleName(label + (checked ? QStringLiteral(", checked") : QString()));
    return button;
}

QWidget* DecisionScopePickerForm::buildSubControls()
{
    QPointer<DecisionScopePickerForm> self(this);
    auto toggler = [self](const QString& key) {
        return [self, key] {
            if (self) {
                self->toggleKey(key);
            }
        };
    };
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto addRows = [&](const QList<DecisionScope::KeyLabel>& table, const QStringList& selected) {
        for (const DecisionScope::KeyLabel& entry : table) {
            column->addWidget(buildCheckRow(entry.key, entry.label, selected.contains(entry.key),
                                            toggler(entry.key)));
        }
    };
    switch (m_model.mode()) {
    case Mode::everywhere:
        delete box;
        return nullptr;
    case Mode::messaging:
        addRows(DecisionScope::messageChannels(), m_model.messagingChannels());
        break;
    case Mode::engagement:
        addRows(DecisionScope::replyPlatforms(), m_model.engagementPlatforms());
        break;
    case Mode::business:
        addRows(DecisionScope::businessVendors(), m_model.businessVendors());
        break;
    case Mode::tracking: {
        const bool everything = m_model.trackingEverything();
        column->addWidget(buildCheckRow(QStringLiteral("content"),
                                        QStringLiteral("Everything I watch"), everything,
                                        [self, everything] {
                                            if (self) {
                                                self->setTrackingEverything(!everything);
                                            }
                                        }));
        if (!everything) {
            addRows(DecisionScope::trackingPipelines(), m_model.trackingPipelines());
        }
        auto* toggle = new QWidget;
        auto* pair = new QHBoxLayout(toggle);
        pair->setContentsMargins(0, 8, 0, 0);
        pair->setSpacing(8);
        for (const bool keep : {true, false}) {
            const bool chosen = m_model.trackingKeep() == keep;
            const QString label = keep ? QStringLiteral("Keep things like this")
                                       : QStringLiteral("Skip these quietly");
            auto* text = new StyledTextLabel(
                label, chosen ? TextStyles::labelStrong : TextStyles::labelMedium,
                chosen ? scopeAccent : [](const QWidget* w) { return AppTheme::txtSecondary(w); });
            text->setAlignment(Qt::AlignCenter);
            auto* option = new TextActionButton(
                scopeFramed(scopeWrapped(text, {12, 8, 12, 8}), chosen), [self, keep] {
                    if (self) {
                        self->setTrackingKeep(keep);
                    }
                });
            option->setPadding(QMarginsF());
            option->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            option->setObjectName(QStringLiteral("scopeKeepToggle"));
            option->setProperty("keep", keep);
            option->setProperty("selected", chosen);
            option->setAccessibleName(label + (chosen ? QStringLiteral(", selected") : QString()));
            pair->addWidget(option, 1);
        }
        column->addWidget(toggle);
        break;
    }
    case Mode::subject:
        if (!m_subjects) {
            column->addWidget(new IndeterminateSpinner(18, 2), 0, Qt::AlignLeft);
        } else if (m_subjects->isEmpty()) {
            auto* none =
                new StyledTextLabel(QStringLiteral("You haven't added any people or topics yet."),
                                    TextStyles::rowSubtitle,
                                    [](const QWidget* w) { return AppTheme::txtSecondary(w); });
            none->setObjectName(QStringLiteral("scopeNoSubjects"));
            column->addWidget(none);
        } else {
            for (const DecisionSubjectChoice& subject : *m_subjects) {
                column->addWidget(buildCheckRow(
                    subject.id, subject.name.isEmpty() ? QStringLiteral("Unnamed") : subject.name,
                    m_model.subjectIds().contains(subject.id), toggler(subject.id)));
            }
        }
        break;
    }
    return box;
}

DecisionScopeSection::DecisionScopeSection(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("decisionScopeSection"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(new ElegantSectionLabel(QStringLiteral("Where this applies")), 1);
    if (m_inputs.canEdit) {
        QPointer<DecisionScopeSection> self(this);
        QWidget* label = nullptr;
        if (m_inputs.saving) {
            label = new IndeterminateSpinner(14, 2);
        } else {
            auto* edit = new QWidget;
            auto* line = new QHBoxLayout(edit);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(4);
            line->addWidget(new LineIconView(AppIcons::pencil, 14, scopeAccent));
            line->addWidget(
                new StyledTextLabel(QStringLiteral("Edit"), TextStyles::labelStrong, scopeAccent));
            label = edit;
        }
        m_edit = new TextActionButton(
            label, m_inputs.saving ? std::function<void()>() : [self] {
                if (self) {
                    AsyncErrors::detach(self->openPicker());
                }
            });
        m_edit->setObjectName(QStringLiteral("scopeEdit"));
        m_edit->setAccessibleName(QStringLiteral("Edit where this applies"));
        header->addWidget(m_edit);
    }
    column->addLayout(header);
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 8, 8);
    for (const QString& label : DecisionScope::chipLabels(m_inputs.tags)) {
        auto* chip = new ElegantToneChip(label, ElegantTone::neutral);
        chip->setObjectName(QStringLiteral("scopeChip"));
        m_chips.append(chip);
        wrap->addWidget(chip);
    }
    column->addWidget(chips);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(content));
}

QStringList DecisionScopeSection::chipTexts() const
{
    QStringList texts;
    for (QWidget* chip : m_chips) {
        texts.append(static_cast<ElegantToneChip*>(chip)->label());
    }
    return texts;
}

QCoro::Task<void> DecisionScopeSection::openPicker()
{
    if (m_inputs.saving) {
        co_return;
    }
    QPointer<DecisionScopeSection> self(this);
    auto* form = new DecisionScopePickerForm(m_inputs.tags, m_inputs.loadSubjects);
    ElegantSheetOptions options;
    options.title = QStringLiteral("Where does this rule apply?");
    options.scrollable = true;
    auto asking = showElegantSheet<QStringList>(this, form, std::move(options));
    const std::optional<QStringList> tags = co_await std::move(asking);
    if (!self || !tags) {
        co_return;
    }
    auto applying = self->applyPickerResult(*tags);
    co_await std::move(applying);
}

QCoro::Task<void> DecisionScopeSection::applyPickerResult(QStringList tags)
{
    if (!m_inputs.save || m_inputs.saving) {
        co_return;
    }
    // The host rebuilds this section as the save runs: the toast goes through the host.
    QPointer<QWidget> anchor(m_inputs.toastContext ? m_inputs.toastContext : this);
    auto saving = m_inputs.save(std::move(tags));
    const bool saved = co_await std::move(saving);
    if (!anchor) {
        co_return;
    }
    if (saved) {
        showSuccess(anchor, QStringLiteral("Saved"));
    } else {
        showError(anchor, QStringLiteral("Couldn't save"), QStringLiteral("Please try again."));
    }
}
