#include "pages/profile/operated_subject_dialogs.h"

#include "services/rest/knowledge/scope_service.h"
#include "state/scope_context_view_model.h"
#include "state/scope_menu_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/environment/environment_scroll_area.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace OperatedSubjectDialogParts {

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

std::optional<QString> filterOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QWidget* textButton(const QString& label, const QString& objectName,
                    std::function<void()> onPressed)
{
    auto* button =
        new TextActionButton(label, TextStyles::actionLabel, secondary, std::move(onPressed));
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    return button;
}

// Runs `content` in a dialog and answers the subject it finished with.
template <class Dialog>
QCoro::Task<std::optional<Subject>> runDialog(QWidget* context, Dialog* content, double width)
{
    auto result = std::make_shared<std::optional<Subject>>();
    auto* surface = new ElegantDialogSurface(content, width);
    QPointer<ElegantDialogSurface> guard(surface);
    QObject::connect(content, &Dialog::finished, surface,
                     [result, guard](const std::optional<Subject>& subject) {
                         *result = subject;
                         ElegantDialogSurface::popWith(guard, subject.has_value());
                     });
    (void)co_await ElegantDialogSurface::run(context, surface, {});
    co_return *result;
}

void addFailed(QWidget* context, const char* tag, const std::exception& error)
{
    consolePrint(lcOffice(), QString::fromLatin1(tag) + QString::fromUtf8(error.what()));
    showToast(context, QStringLiteral("Could not add"), QStringLiteral("Please try again."),
              ToastVariant::error);
}

} // namespace OperatedSubjectDialogParts

CanonicalPickerDialog::CanonicalPickerDialog(ScopeContextViewModel& scope, QWidget* parent)
    : QWidget(parent)
    , m_scope(&scope)
    , m_layout(new QVBoxLayout(this))
{
    using namespace OperatedSubjectDialogParts;
    setObjectName(QStringLiteral("CanonicalPickerDialog"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    QPointer<CanonicalPickerDialog> self(this);
    m_nameField = new ElegantTextField;
    m_nameField->setObjectName(QStringLiteral("constituencySearch"));
    m_nameField->setAccessibleName(QStringLiteral("Search by name"));
    m_nameField->setHintText(QStringLiteral("Search by name"));
    m_nameField->setPrefix(new LineIconView(AppIcons::search, 16, secondary));
    connect(m_nameField, &ElegantTextField::textEdited, this, [self] {
        if (self) {
            AsyncErrors::detach(self->runSearch());
        }
    });
    // The state and level filters apply when the user presses Enter in them.
    const auto filterField = [this, self](const QString& name, const QString& label,
                                          std::optional<QString> CanonicalPickerDialog::*filter) {
        auto* field = new ElegantTextField;
        field->setObjectName(name);
        field->setAccessibleName(label);
        field->setLabelText(label);
        connect(field, &ElegantTextField::submitted, this, [self, filter](const QString& text) {
            if (self) {
                (*self).*filter = filterOf(text);
                AsyncErrors::detach(self->runSearch());
            }
        });
        return field;
    };
    m_stateField = filterField(QStringLiteral("constituencyState"),
                               QStringLiteral("State (optional)"), &CanonicalPickerDialog::m_state);
    m_levelField = filterField(QStringLiteral("constituencyLevel"),
                               QStringLiteral("Level (optional)"), &CanonicalPickerDialog::m_level);
    m_customField = new ElegantTextField;
    m_customField->setObjectName(QStringLiteral("constituencyCustomName"));
    m_customField->setAccessibleName(QStringLiteral("Constituency name"));
    m_customField->setLabelText(QStringLiteral("Constituency name"));
    connect(m_customField, &ElegantTextField::submitted, this, [self] {
        if (self) {
            AsyncErrors::detach(self->submitCustom());
        }
    });
    setFixedWidth(480);
    rebuild();
    AsyncErrors::detach(runSearch());
}

CanonicalPickerDialog::~CanonicalPickerDialog() = default;

QCoro::Task<std::optional<Subject>> CanonicalPickerDialog::show(QWidget* context,
                                                                ScopeContextViewModel& scope)
{
    co_return co_await OperatedSubjectDialogParts::runDialog(context,
                                                             new CanonicalPickerDialog(scope), 540);
}

QString CanonicalPickerDialog::detailLine(const CanonicalConstituency& entry)
{
    QStringList parts;
    for (const QString& part : {entry.state, entry.district.value_or(QString()), entry.level}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(" \u00B7 "));
}

void CanonicalPickerDialog::setCountry(const QString& country)
{
    m_country = country;
    // A country change clears both filters and their fields.
    m_state.reset();
    m_level.reset();
    m_stateField->setText(QString());
    m_levelField->setText(QString());
    AsyncErrors::detach(runSearch());
}

void CanonicalPickerDialog::setCustomMode(bool custom)
{
    m_custom = custom;
    rebuild();
}

QCoro::Task<void> CanonicalPickerDialog::runSearch()
{
    // The arguments are made before the call: a conditional inside an awaited call's arguments
    // is destroyed twice by the compiler this project builds with.
    const QString name = m_nameField->text().trimmed();
    std::optional<QString> query;
    if (!name.isEmpty()) {
        query = name;
    }
    // A newer search aborts the older one: the newest decides what shows.
    auto searching = m_search.run([&] {
        return m_scope->scopeService().searchConstituencies(m_country, m_level, query, m_state);
    });
    rebuildResults();
    auto found = co_await std::move(searching);
    if (found.dropped()) {
        co_return;
    }
    if (found.succeeded()) {
        m_results = std::move(found.value().constituencies);
    } else {
        try {
            found.rethrow();
        } catch (const std::exception& error) {
            consolePrint(lcOffice(), QStringLiteral("[CanonicalPickerDialog] search failed: ") +
                                         QString::fromUtf8(error.what()));
        }
    }
    rebuildResults();
}

QCoro::Task<void> CanonicalPickerDialog::pick(CanonicalConstituency entry)
{
    if (m_adding || entry.id.isEmpty()) {
        co_return;
    }
    m_adding = true;
    rebuild();
    QPointer<CanonicalPickerDialog> self(this);
    try {
        Subject subject = co_await m_scope->addOperates(entry.id);
        if (self) {
            self->close(std::move(subject));
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        self->m_adding = false;
        self->rebuild();
        OperatedSubjectDialogParts::addFailed(self, "[CanonicalPickerDialog] pick failed: ", error);
    }
}

QCoro::Task<void> CanonicalPickerDialog::submitCustom()
{
    const QString name = m_customField->text().trimmed();
    if (name.isEmpty() || m_adding) {
        co_return;
    }
    m_adding = true;
    rebuild();
    QPointer<CanonicalPickerDialog> self(this);
    try {
        Subject subject =
            co_await m_scope->addOperates(std::nullopt, QStringLiteral("REGION"), name);
        if (self) {
            self->close(std::move(subject));
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        self->m_adding = false;
        self->rebuild();
        OperatedSubjectDialogParts::addFailed(self,
                                              "[CanonicalPickerDialog] custom add failed: ", error);
    }
}

void CanonicalPickerDialog::close(std::optional<Subject> subject)
{
    Q_EMIT finished(subject);
}

void CanonicalPickerDialog::rebuild()
{
    using namespace OperatedSubjectDialogParts;
    // The fields outlive the rebuilds.
    for (ElegantTextField* field : {m_nameField, m_stateField, m_levelField, m_customField}) {
        field->setParent(nullptr);
    }
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_resultsSlot = nullptr;
    QPointer<CanonicalPickerDialog> self(this);
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(ElegantDialogSurface::makeTitle(
        m_custom ? QStringLiteral("Add a constituency") : QStringLiteral("Pick a constituency")));
    auto* area = new QWidget;
    area->setFixedHeight(400);
    auto* areaColumn = new QVBoxLayout(area);
    areaColumn->setContentsMargins(0, 0, 0, 0);
    areaColumn->setSpacing(10);
    QList<QWidget*> buttons;
    if (!m_custom) {
        auto* filters = new QHBoxLayout;
        filters->setSpacing(8);
        auto* country = new ElegantSelect({{QStringLiteral("IN"), QStringLiteral("India")},
                                           {QStringLiteral("US"), QStringLiteral("USA")}},
                                          m_country);
        country->setObjectName(QStringLiteral("constituencyCountry"));
        country->setAccessibleName(QStringLiteral("Country"));
        connect(country, &ElegantSelect::changed, this, [self](const QVariant& value) {
            if (self && value.toString() != self->m_country) {
                self->setCountry(value.toString());
            }
        });
        filters->addWidget(country);
        filters->addWidget(m_stateField, 1);
        filters->addWidget(m_levelField, 1);
        areaColumn->addLayout(filters);
        areaColumn->addWidget(m_nameField);
        m_resultsSlot = new QWidget;
        auto* slotLayout = new QVBoxLayout(m_resultsSlot);
        slotLayout->setContentsMargins(0, 0, 0, 0);
        areaColumn->addWidget(m_resultsSlot, 1);
        buttons.append(textButton(QStringLiteral("Don't see it? Add custom"),
                                  QStringLiteral("addCustom"), [self] {
                                      if (self) {
                                          self->setCustomMode(true);
                                      }
                                  }));
        auto* cancel = qobject_cast<TextActionButton*>(
            textButton(QStringLiteral("Cancel"), QStringLiteral("dialogCancel"), {}));
        if (!m_adding) {
            cancel->setOnPressed([self] {
                if (self) {
                    self->close(std::nullopt);
                }
            });
        }
        buttons.append(cancel);
    } else {
        areaColumn->addWidget(new StyledTextLabel(
            QStringLiteral("I'll watch this as a custom constituency. You can rename it any time."),
            TextStyles::cardText, secondary));
        areaColumn->addWidget(m_customField);
        m_customField->setAutofocus(true);
        areaColumn->addWidget(textButton(QStringLiteral("Back to search"),
                                         QStringLiteral("backToSearch"),
                                         [self] {
                                             if (self) {
                                                 self->setCustomMode(false);
                                             }
                                         }),
                              0, Qt::AlignLeft);
        areaColumn->addStretch(1);
        auto* cancel = qobject_cast<TextActionButton*>(
            textButton(QStringLiteral("Cancel"), QStringLiteral("dialogCancel"), {}));
        auto* add = ElegantDialogSurface::makePrimaryButton(
            m_adding ? QStringLiteral("Adding\u2026") : QStringLiteral("Add"), {});
        add->setObjectName(QStringLiteral("dialogAdd"));
        if (!m_adding) {
            cancel->setOnPressed([self] {
                if (self) {
                    self->close(std::nullopt);
                }
            });
            add->setOnPressed([self] {
                if (self) {
                    AsyncErrors::detach(self->submitCustom());
                }
            });
        }
        buttons.append(cancel);
        buttons.append(add);
    }
    column->addWidget(area);
    QList<double> gaps;
    for (int i = 0; i < buttons.size(); ++i) {
        gaps.append(8);
    }
    column->addWidget(ElegantDialogSurface::makeButtonRow(buttons, gaps));
    m_layout->addWidget(m_content);
    rebuildResults();
}

void CanonicalPickerDialog::rebuildResults()
{
    using namespace OperatedSubjectDialogParts;
    if (!m_resultsSlot) {
        return;
    }
    QLayout* slot = m_resultsSlot->layout();
    while (QLayoutItem* item = slot->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    if (isSearching()) {
        auto* spinner = new IndeterminateSpinner(20, 2);
        spinner->setObjectName(QStringLiteral("constituencySearching"));
        slot->addWidget(spinner);
        slot->setAlignment(spinner, Qt::AlignCenter);
        return;
    }
    if (m_results.isEmpty()) {
        auto* none = new StyledTextLabel(
            QStringLiteral("No matches yet \u2014 try a different state or term."),
            TextStyles::cardText, secondary);
        none->setObjectName(QStringLiteral("constituencyNone"));
        none->setAlignment(Qt::AlignHCenter);
        slot->addWidget(none);
        return;
    }
    // The rows sit on the dialog's own surface: the view lets it show through, and each row is
    // a tile in the secondary background.
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QPointer<CanonicalPickerDialog> self(this);
    for (const CanonicalConstituency& entry : m_results) {
        auto* card =
            new DecoratedTapSurface(Qt::Vertical, QMarginsF(14, 10, 14, 10), [](const QWidget* w) {
                BoxDecoration decoration;
                decoration.fill = AppTheme::bgSecondary(w);
                decoration.radius = CornerRadii::all(8);
                return decoration;
            });
        QBoxLayout* lines = card->box();
        lines->setSpacing(2);
        lines->addWidget(new StyledTextLabel(entry.name, TextStyles::labelEmphasis));
        const QString detail = detailLine(entry);
        if (!detail.isEmpty()) {
            lines->addWidget(new StyledTextLabel(detail, TextStyles::note, secondary));
        }
        card->setObjectName(QStringLiteral("constituencyResult"));
        card->setAccessibleName(entry.name);
        card->setOnTap([self, entry] {
            if (self) {
                AsyncErrors::detach(self->pick(entry));
            }
        });
        column->addWidget(card);
    }
    column->addStretch(1);
    slot->addWidget(new EnvironmentScrollArea(Qt::Vertical, list));
}

DiscoveredAddDialog::DiscoveredAddDialog(ScopeContextViewModel& scope, QString category,
                                         QWidget* parent)
    : QWidget(parent)
    , m_scope(&scope)
    , m_category(std::move(category))
{
    using namespace OperatedSubjectDialogParts;
    setObjectName(QStringLiteral("DiscoveredAddDialog"));
    const QString noun = singular(m_category);
    QPointer<DiscoveredAddDialog> self(this);
    m_name = new ElegantTextField;
    m_name->setObjectName(QStringLiteral("subjectName"));
    m_name->setAccessibleName(QStringLiteral("Name of the ") + noun);
    m_name->setHintText(QStringLiteral("Name of the ") + noun);
    m_name->setFixedWidth(360);
    m_name->setAutofocus(true);
    connect(m_name, &ElegantTextField::submitted, this, [self] {
        if (self) {
            AsyncErrors::detach(self->submit());
        }
    });
    m_cancel = textButton(QStringLiteral("Cancel"), QStringLiteral("dialogCancel"), {});
    m_add = ElegantDialogSurface::makePrimaryButton(QStringLiteral("Add"), {});
    m_add->setObjectName(QStringLiteral("dialogAdd"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(ElegantDialogSurface::makeTitle(QStringLiteral("Add a ") + noun));
    column->addWidget(m_name);
    column->addWidget(ElegantDialogSurface::makeButtonRow({m_cancel, m_add}, {8, 0}));
    refreshButtons();
}

QCoro::Task<std::optional<Subject>>
DiscoveredAddDialog::show(QWidget* context, ScopeContextViewModel& scope, QString category)
{
    co_return co_await OperatedSubjectDialogParts::runDialog(
        context, new DiscoveredAddDialog(scope, std::move(category)), 420);
}

QString DiscoveredAddDialog::singular(const QString& category)
{
    // The name dialog never adds a constituency: that category is picked from the catalogue.
    if (category.toUpper() == QLatin1String("REGION")) {
        return QStringLiteral("place");
    }
    return ScopeMenuRules::categorySingular(category);
}

void DiscoveredAddDialog::refreshButtons()
{
    QPointer<DiscoveredAddDialog> self(this);
    auto* cancel = qobject_cast<TextActionButton*>(m_cancel);
    auto* add = qobject_cast<PrimaryButton*>(m_add);
    add->setText(m_adding ? QStringLiteral("Adding\u2026") : QStringLiteral("Add"));
    if (m_adding) {
        cancel->setOnPressed({});
        add->setOnPressed({});
        return;
    }
    cancel->setOnPressed([self] {
        if (self) {
            Q_EMIT self->finished(std::nullopt);
        }
    });
    add->setOnPressed([self] {
        if (self) {
            AsyncErrors::detach(self->submit());
        }
    });
}

QCoro::Task<void> DiscoveredAddDialog::submit()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty() || m_adding) {
        co_return;
    }
    m_adding = true;
    refreshButtons();
    QPointer<DiscoveredAddDialog> self(this);
    try {
        Subject subject = co_await m_scope->addOperates(std::nullopt, m_category.toUpper(), name);
        if (self) {
            Q_EMIT self->finished(std::move(subject));
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        self->m_adding = false;
        self->refreshButtons();
        OperatedSubjectDialogParts::addFailed(self, "[DiscoveredAddDialog] add failed: ", error);
    }
}
