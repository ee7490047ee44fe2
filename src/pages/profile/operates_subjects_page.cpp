#include "pages/profile/operates_subjects_page.h"

#include "pages/profile/operated_subject_dialogs.h"
#include "state/scope_context_view_model.h"
#include "state/scope_menu_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace OperatesSubjectsParts {

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

// One subject: its name with Rename and Remove, or the inline rename field.
class SubjectRow final : public QWidget {
public:
    SubjectRow(Subject subject, std::function<void(QString)> onRename,
               std::function<void()> onRemove)
        : m_subject(std::move(subject))
        , m_onRename(std::move(onRename))
        , m_onRemove(std::move(onRemove))
        , m_layout(new QVBoxLayout(this))
    {
        setObjectName(QStringLiteral("subjectRow"));
        setAccessibleName(m_subject.name());
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_field = new ElegantTextField;
        m_field->setObjectName(QStringLiteral("subjectRenameField"));
        m_field->setAccessibleName(QStringLiteral("New name"));
        m_field->setText(m_subject.name());
        QObject::connect(m_field, &ElegantTextField::submitted, this,
                         [this](const QString& text) { commit(text); });
        rebuild();
    }
    // The field is the row's own: while the name shows it stands in no layout and has no
    // parent to take it along.
    ~SubjectRow() override
    {
        if (!m_field->parent()) {
            delete m_field;
        }
    }

    void setEditing(bool editing)
    {
        m_editing = editing;
        if (!editing) {
            m_field->setText(m_subject.name());
        }
        rebuild();
    }

    void commit(const QString& text)
    {
        m_editing = false;
        rebuild();
        // Copy first: the page may rebuild (and delete this row) inside the callback.
        const auto callback = m_onRename;
        callback(text);
    }

    [[nodiscard]] ElegantTextField* field() const { return m_field; }

private:
    void rebuild()
    {
        m_field->setParent(nullptr);
        if (m_card) {
            m_card->hide();
            m_card->deleteLater();
        }
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        if (m_editing) {
            row->addWidget(m_field, 1);
            m_field->setAutofocus(true);
            auto* save = new TopBarIconButton(AppIcons::check, QStringLiteral("Save"), this,
                                              [this] { commit(m_field->text()); });
            save->setObjectName(QStringLiteral("subjectSave"));
            auto* cancel = new TopBarIconButton(AppIcons::close, QStringLiteral("Cancel"), this,
                                                [this] { setEditing(false); });
            cancel->setObjectName(QStringLiteral("subjectCancel"));
            row->addWidget(save);
            row->addWidget(cancel);
        } else {
            row->addWidget(new StyledTextLabel(m_subject.name(), TextStyles::labelEmphasis), 1);
            auto* rename = new TopBarIconButton(AppIcons::pencil, QStringLiteral("Rename"), this,
                                                [this] { setEditing(true); });
            rename->setObjectName(QStringLiteral("subjectRename"));
            auto* remove =
                new TopBarIconButton(AppIcons::trash2, QStringLiteral("Remove"), this, [this] {
                    // Copy first: the page may rebuild (and delete this row) inside the
                    // callback.
                    const auto callback = m_onRemove;
                    callback();
                });
            remove->setObjectName(QStringLiteral("subjectRemove"));
            row->addWidget(rename);
            row->addWidget(remove);
        }
        m_card = new ElegantCard(line);
        m_layout->addWidget(m_card);
        if (m_editing) {
            m_field->setFocus();
        }
    }

    Subject m_subject;
    std::function<void(QString)> m_onRename;
    std::function<void()> m_onRemove;
    QVBoxLayout* m_layout;
    ElegantTextField* m_field = nullptr;
    QPointer<QWidget> m_card;
    bool m_editing = false;
};

} // namespace OperatesSubjectsParts

OperatesSubjectsPage::OperatesSubjectsPage(ScopeContextViewModel& scope, Environment environment,
                                           QWidget* parent)
    : QWidget(parent)
    , m_scope(&scope)
    , m_env(std::move(environment))
    , m_subjects(m_env.controller ? m_env.controller().release()
                                  : new OperatesSubjectsController(scope))
{
    m_subjects->setParent(this);
    setObjectName(QStringLiteral("OperatesSubjectsPage"));
    QPointer<OperatesSubjectsPage> self(this);
    if (!m_env.openAdd) {
        m_env.openAdd = [self](QWidget* context,
                               QString category) -> QCoro::Task<std::optional<Subject>> {
            if (!self) {
                co_return std::nullopt;
            }
            if (isCanonicalCategory(category)) {
                co_return co_await CanonicalPickerDialog::show(context, *self->m_scope);
            }
            co_return co_await DiscoveredAddDialog::show(context, *self->m_scope, category);
        };
    }
    connect(m_scope, &ScopeContextViewModel::changed, this, &OperatesSubjectsPage::rebuild);
    auto* body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(16, 16, 16, 24);

    m_frame = ScreenFrame::install(
        this, {.title = QStringLiteral("What you run"),
               .intro =
                   PageIntroCard::Params{
                       .pageId = QStringLiteral("profile.operates-subjects"),
                       .title = QStringLiteral("What you run"),
                       .description = QStringLiteral(
                           "The things you actually run \u2014 your business, your campaign, your "
                           "branches, your farms. I narrow everything I do to whichever one you "
                           "tell me to focus on."),
                       .example = QStringLiteral(
                           "a clothing shop in T. Nagar + an online store, OR a poultry farm in "
                           "Rajahmundry + a contract-farming network."),
                   },
               .showBack = true,
               .scrollable = true,
               // The reload does nothing while a load runs.
               .actions = {{.icon = AppIcons::refreshCw,
                            .tooltip = QStringLiteral("Reload"),
                            .accessibleName = QStringLiteral("Reload"),
                            .onPressed =
                                [this] {
                                    if (!isLoading()) {
                                        AsyncErrors::detach(reload());
                                    }
                                },
                            .enabled = [this] { return !isLoading(); },
                            .objectName = QStringLiteral("subjectsReload")}},
               .states = {.content = [body] { return body; }}});
    m_frame->states()->showContent();
    rebuild();
    connect(m_subjects, &OperatesSubjectsController::changed, this, [this] {
        m_frame->refreshActions();
        rebuild();
    });
    AsyncErrors::detach(m_subjects->start());
}

OperatesSubjectsPage::~OperatesSubjectsPage() = default;

QString OperatesSubjectsPage::categorySingular(const QString& category)
{
    return ScopeMenuRules::categorySingular(category);
}

QString OperatesSubjectsPage::groupHeading(const QString& category)
{
    const QString noun = categorySingular(category);
    return (noun.left(1).toUpper() + noun.mid(1) + QLatin1Char('s')).toUpper();
}

bool OperatesSubjectsPage::isCanonicalCategory(const QString& category)
{
    return category.toUpper() == QLatin1String("REGION");
}

QList<std::pair<QString, QList<Subject>>>
OperatesSubjectsPage::groupByCategory(const QList<Subject>& subjects)
{
    QList<Subject> sorted = subjects;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Subject& a, const Subject& b) {
        return a.name().toLower() < b.name().toLower();
    });
    QList<std::pair<QString, QList<Subject>>> groups;
    for (const Subject& subject : sorted) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& group) {
            return group.first == subject.category();
        });
        if (it == groups.end()) {
            groups.append({subject.category(), {subject}});
        } else {
            it->second.append(subject);
        }
    }
    return groups;
}

QCoro::Task<void> OperatesSubjectsPage::reload()
{
    co_await m_subjects->reload();
}

QCoro::Task<void> OperatesSubjectsPage::openAddFlow(std::optional<QString> category)
{
    const QString chosen = category.value_or(QStringLiteral("ORGANIZATION"));
    QPointer<OperatesSubjectsPage> self(this);
    const std::optional<Subject> added = co_await m_env.openAdd(this, chosen);
    if (!self || !added) {
        co_return;
    }
    showSuccess(self, QStringLiteral("Added \"") + added->name() + QStringLiteral("\""));
    co_await self->m_subjects->reloadAfterAdd();
}

QCoro::Task<void> OperatesSubjectsPage::renameSubject(Subject subject, QString text)
{
    const QString name = text.trimmed();
    if (name.isEmpty() || name == subject.name().trimmed() || subject.id().isEmpty()) {
        co_return;
    }
    QPointer<OperatesSubjectsPage> self(this);
    const bool renamed = co_await m_subjects->rename(subject.id(), name);
    if (!self) {
        co_return;
    }
    if (renamed) {
        showSuccess(self, QStringLiteral("Renamed"));
    } else {
        showError(self, QStringLiteral("Rename failed"), QStringLiteral("Please try again."));
    }
}

QCoro::Task<void> OperatesSubjectsPage::removeSubject(Subject subject)
{
    if (subject.id().isEmpty()) {
        co_return;
    }
    QPointer<OperatesSubjectsPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("I'll stop watching this for you. You can add it back any time.");
    options.cancelLabel = QStringLiteral("Keep it");
    const QString question =
        QStringLiteral("Stop tracking \"") + subject.name() + QStringLiteral("\"?");
    options.destructive = true;
    const std::optional<bool> answer =
        co_await showElegantConfirm(this, question, QStringLiteral("Remove"), std::move(options));
    if (!self || answer != std::optional<bool>(true)) {
        co_return;
    }
    const bool removed = co_await self->m_subjects->remove(subject.id());
    if (!self) {
        co_return;
    }
    if (removed) {
        showSuccess(self, QStringLiteral("Removed"));
    } else {
        showError(self, QStringLiteral("Remove failed"), QStringLiteral("Please try again."));
    }
}

void OperatesSubjectsPage::rebuild()
{
    using namespace OperatesSubjectsParts;
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    QPointer<OperatesSubjectsPage> self(this);
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_subjects->isLoading()) {
        // Three full-width placeholder bars, 64 high.
        for (int i = 0; i < 3; ++i) {
            auto* bar = new SkeletonBlock({SkeletonShape::bar({0, 0, 0, 64}, 8)},
                                          SkeletonStyles::shimmer, 64);
            bar->setObjectName(QStringLiteral("subjectSkeleton"));
            column->addWidget(bar);
        }
    } else if (m_scope->availableSubjects().isEmpty()) {
        auto* empty = new QWidget;
        empty->setObjectName(QStringLiteral("subjectsEmpty"));
        auto* emptyColumn = new QVBoxLayout(empty);
        emptyColumn->setContentsMargins(0, 48, 0, 48);
        emptyColumn->setSpacing(16);
        auto* text = new StyledTextLabel(
            QStringLiteral("Tell me what you run and I'll watch each one for you."),
            TextStyles::bodyMedium, secondary);
        text->setAlignment(Qt::AlignHCenter);
        text->setMaximumWidth(480);
        emptyColumn->addWidget(text, 0, Qt::AlignHCenter);
        auto* add = new PrimaryButton(QStringLiteral("Add"), [self] {
            if (self) {
                AsyncErrors::detach(self->openAddFlow());
            }
        });
        add->setObjectName(QStringLiteral("subjectsAdd"));
        emptyColumn->addWidget(add, 0, Qt::AlignHCenter);
        column->addWidget(empty);
    } else {
        bool first = true;
        for (const auto& [category, subjects] : groupByCategory(m_scope->availableSubjects())) {
            if (!first) {
                column->addSpacing(16);
            }
            first = false;
            auto* heading = new ElegantSectionLabel(groupHeading(category));
            heading->setObjectName(QStringLiteral("subjectGroupHeading"));
            column->addWidget(heading);
            for (const Subject& subject : subjects) {
                column->addWidget(new SubjectRow(
                    subject,
                    [self, subject](QString text) {
                        if (self) {
                            AsyncErrors::detach(self->renameSubject(subject, std::move(text)));
                        }
                    },
                    [self, subject] {
                        if (self) {
                            AsyncErrors::detach(self->removeSubject(subject));
                        }
                    }));
            }
            const QString groupCategory = category;
            auto* add =
                new TextActionButton(QStringLiteral("+ Add another ") + categorySingular(category),
                                     TextStyles::actionLabel, accent, [self, groupCategory] {
                                         if (self) {
                                             AsyncErrors::detach(self->openAddFlow(groupCategory));
                                         }
                                     });
            add->setObjectName(QStringLiteral("subjectGroupAdd"));
            add->setAccessibleName(QStringLiteral("Add another ") + categorySingular(category));
            column->addWidget(add, 0, Qt::AlignLeft);
        }
    }
    column->addStretch(1);
    m_column->addWidget(m_content);
}
