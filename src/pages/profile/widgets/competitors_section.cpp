#include "pages/profile/widgets/competitors_section.h"

#include "pages/landing/leader/landing_parts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/competitor_colours.h"
#include "theme/control_styles.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

StyledTextLabel::ColorSource sectionSecondary(double opacity = 1.0)
{
    return [opacity](const QWidget* w) {
        return AppTheme::withOpacity(AppTheme::txtSecondary(w), opacity);
    };
}

StyledTextLabel::ColorSource sectionAccent()
{
    return [](const QWidget* w) {
        return AppTheme::accentAdapted(w, QColor::fromRgba(CompetitorColours::kAccent));
    };
}

QWidget* sectionHair()
{
    auto* line = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.15);
        return decoration;
    });
    line->setFixedHeight(1);
    return line;
}

QWidget* sectionBar(int width, int height)
{
    auto* block = new DecoratedTapSurface(Qt::Vertical, {}, [](const QWidget* w) {
        BoxDecoration decoration;
        decoration.fill = AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.09);
        decoration.radius = CornerRadii::all(4);
        return decoration;
    });
    block->setFixedHeight(height);
    if (width > 0) {
        block->setFixedWidth(width);
    }
    return block;
}

QWidget* sectionAddLink(const QString& text)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    row->addWidget(new StyledTextLabel(text, TextStyles::labelStrong, sectionAccent()));
    row->addWidget(new LineIconView(AppIcons::plus, 14, sectionAccent()));
    row->addStretch(1);
    return box;
}

} // namespace

const QList<CompetitorsSection::PlatformChoice>& CompetitorsSection::dialogPlatforms()
{
    static const QList<PlatformChoice> platforms{{"TWITTER", "Twitter / X"},
                                                 {"LINKEDIN", "LinkedIn"},
                                                 {"INSTAGRAM", "Instagram"},
                                                 {"YOUTUBE", "YouTube"}};
    return platforms;
}

CompetitorsSection::CompetitorsSection(std::unique_ptr<CompetitorsSectionController> controller,
                                       QWidget* parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("CompetitorsSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 0, 12);
    headerRow->addWidget(new StyledTextLabel(QStringLiteral("WHO ARE YOUR COMPETITORS?"),
                                             TextStyles::overline, sectionSecondary()),
                         1, Qt::AlignVCenter);
    QPointer<CompetitorsSection> self(this);
    auto* pill = new TextActionButton(QStringLiteral("+ Add"), TextStyles::smallAction,
                                      sectionAccent(), [self] {
                                          if (self) {
                                              AsyncErrors::detach(self->showAddDialog());
                                          }
                                      });
    pill->setObjectName(QStringLiteral("addCompetitorPill"));
    pill->setAccessibleName(QStringLiteral("Add competitor"));
    headerRow->addWidget(pill, 0, Qt::AlignVCenter);
    layout->addWidget(header);
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body);
    connect(m_controller.get(), &CompetitorsSectionController::changed, this,
            &CompetitorsSection::rebuild);
    connect(m_controller.get(), &CompetitorsSectionController::removeFailed, this, [this] {
        showError(this, QStringLiteral("Failed to remove competitor"),
                  QStringLiteral("Please try again."));
    });
    rebuild();
    AsyncErrors::detach(load());
}

CompetitorsSection::~CompetitorsSection() = default;

void CompetitorsSection::setDesktopLayout(bool desktop)
{
    if (m_desktop != desktop) {
        m_desktop = desktop;
        rebuild();
    }
}

QCoro::Task<void> CompetitorsSection::load()
{
    return m_controller->load();
}

void CompetitorsSection::rebuild()
{
    if (m_current) {
        m_current->hide();
        m_current->deleteLater();
    }
    QPointer<CompetitorsSection> self(this);
    const auto openAdd = [self] {
        if (self) {
            AsyncErrors::detach(self->showAddDialog());
        }
    };
    if (isLoading()) {
        auto* card = new ElegantCard(CardStyles::clean);
        card->setPadding(QMarginsF(16, 16, 16, 16));
        card->setObjectName(QStringLiteral("competitorsPlaceholder"));
        card->bodyLayout()->addWidget(sectionBar(120, 12));
        card->bodyLayout()->addSpacing(10);
        card->bodyLayout()->addWidget(sectionBar(0, 40));
        card->bodyLayout()->addSpacing(10);
        card->bodyLayout()->addWidget(sectionBar(180, 12));
        m_current = card;
    } else if (rows().isEmpty()) {
        auto* card = new ElegantCard(CardStyles::clean);
        card->setPadding(QMarginsF(20, 24, 20, 20));
        card->setOnTap(openAdd);
        card->setObjectName(QStringLiteral("competitorsEmpty"));
        card->setAccessibleName(QStringLiteral("Add Competitor"));
        card->bodyLayout()->addWidget(new LineIconView(AppIcons::users, 32, sectionSecondary(0.4)),
                                      0, Qt::AlignHCenter);
        card->bodyLayout()->addSpacing(8);
        auto* text = new StyledTextLabel(QStringLiteral("No competitors added yet"),
                                         TextStyles::labelMedium, sectionSecondary());
        text->setAlignment(Qt::AlignHCenter);
        card->bodyLayout()->addWidget(text);
        card->bodyLayout()->addSpacing(10);
        card->bodyLayout()->addWidget(sectionAddLink(QStringLiteral("Add Competitor")));
        m_current = card;
    } else {
        auto* card = new ElegantCard(CardStyles::clean);
        card->setPadding(QMarginsF(0, 4, 0, 4));
        card->setObjectName(QStringLiteral("competitorsList"));
        for (qsizetype i = 0; i < rows().size(); ++i) {
            if (i > 0) {
                auto* inset = new QWidget;
                auto* line = new QHBoxLayout(inset);
                line->setContentsMargins(16, 0, 16, 0);
                line->addWidget(sectionHair());
                card->bodyLayout()->addWidget(inset);
            }
            card->bodyLayout()->addWidget(buildRow(rows().at(i)));
        }
        card->bodyLayout()->addWidget(sectionHair());
        auto* add = new DecoratedTapSurface(Qt::Vertical, QMarginsF(16, 12, 16, 12),
                                            [](const QWidget*) { return BoxDecoration{}; });
        add->setObjectName(QStringLiteral("addCompetitorLink"));
        add->setAccessibleName(QStringLiteral("Add Competitor"));
        add->setOnTap(openAdd);
        add->box()->addWidget(sectionAddLink(QStringLiteral("Add Competitor")));
        card->bodyLayout()->addWidget(add);
        m_current = card;
    }
    m_body->addWidget(m_current);
}

QWidget* CompetitorsSection::buildRow(const Competitor& row)
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("competitorRow"));
    box->setAccessibleName(row.handle);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(16, 12, 12, 12);
    line->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* handle =
        new StyledTextLabel(row.handle, TextStyles::rowTitle.withSize(m_desktop ? 14 : 16));
    handle->setWordWrap(false);
    top->addWidget(handle, 0, Qt::AlignVCenter);
    auto* badge =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(6, 2, 6, 2), [](const QWidget* w) {
            BoxDecoration decoration;
            decoration.fill = AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.08);
            decoration.radius = CornerRadii::all(4);
            return decoration;
        });
    badge->box()->addWidget(new StyledTextLabel(
        row.platform.toLower(), TextStyles::caption.withSize(10), sectionSecondary()));
    top->addWidget(badge, 0, Qt::AlignVCenter);
    top->addStretch(1);
    texts->addLayout(top);
    if (row.name != row.handle) {
        texts->addWidget(new StyledTextLabel(
            row.name, TextStyles::bodySmall.withSize(m_desktop ? 12 : 14), sectionSecondary()));
    }
    line->addLayout(texts, 1);
    QPointer<CompetitorsSection> self(this);
    auto* remove = new TextActionButton(
        new LineIconView(AppIcons::close, 16, sectionSecondary(0.4)), [self, row] {
            if (self) {
                AsyncErrors::detach(self->removeCompetitor(row));
            }
        });
    remove->setObjectName(QStringLiteral("removeCompetitor"));
    remove->setAccessibleName(QStringLiteral("Remove ") + row.handle);
    remove->setPadding(QMarginsF(6, 6, 6, 6));
    line->addWidget(remove);
    return box;
}

QCoro::Task<void> CompetitorsSection::removeCompetitor(Competitor row)
{
    QPointer<CompetitorsSection> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Remove ") + row.name + QStringLiteral(" from your competitors?");
    options.destructive = true;
    const std::optional<bool> answer = co_await showElegantConfirm(
        this, QStringLiteral("Remove Competitor"), QStringLiteral("Remove"), std::move(options));
    if (!self || answer != true) {
        co_return;
    }
    // Touches nothing of the section after the removal: the section may be gone by then.
    co_await m_controller->remove(std::move(row));
}

namespace {

// One add of the section's dialog. Takes everything by value: the dialog may close meanwhile.
QCoro::Task<void> sectionSubmit(QPointer<ElegantDialogSurface> guard,
                                QPointer<CompetitorsSection> section, CompetitorService service,
                                std::shared_ptr<bool> submitting, QPointer<ElegantSelect> platform,
                                QPointer<ElegantTextField> handle, QPointer<ElegantTextField> label,
                                QPointer<PrimaryButton> button)
{
    if (!guard || !handle || !label || !platform || !button || *submitting) {
        co_return;
    }
    const QString typed = handle->text().trimmed();
    if (typed.isEmpty()) {
        co_return;
    }
    *submitting = true;
    const QString labelText = label->text().trimmed();
    const std::optional<QString> given =
        labelText.isEmpty() ? std::nullopt : std::optional<QString>(labelText);
    const QString chosen = platform->value().toString();
    const QString previous = button->text();
    button->setText(QStringLiteral("Adding\u2026"));
    button->setOnPressed({});
    const bool added = co_await service.addCompetitor(typed, given, chosen);
    if (!guard) {
        co_return;
    }
    if (added) {
        ElegantDialogSurface::popWith(guard, true);
        if (section) {
            co_await section->load();
        }
        co_return;
    }
    *submitting = false;
    if (button) {
        button->setText(previous);
        const QPointer<PrimaryButton> again(button);
        button->setOnPressed([guard, section, service, submitting, platform, handle, label, again] {
            AsyncErrors::detach(
                sectionSubmit(guard, section, service, submitting, platform, handle, label, again));
        });
    }
    showError(guard, QStringLiteral("Failed to add competitor"),
              QStringLiteral("Please try again."));
}

} // namespace

QCoro::Task<void> CompetitorsSection::showAddDialog()
{
    auto* surface = new ElegantDialogSurface(nullptr, 400);
    surface->setObjectName(QStringLiteral("sectionAddCompetitorDialog"));
    const QPointer<ElegantDialogSurface> guard(surface);
    QList<ElegantSelectOption> options;
    for (const PlatformChoice& choice : dialogPlatforms()) {
        options.append({QString::fromLatin1(choice.value), QString::fromLatin1(choice.label)});
    }
    auto* platform = new ElegantSelect(options, QStringLiteral("TWITTER"));
    platform->setObjectName(QStringLiteral("platformSelect"));
    platform->setAccessibleName(QStringLiteral("Platform"));
    QObject::connect(platform, &ElegantSelect::changed, platform,
                     [platform](const QVariant& value) {
                         if (value.isValid() && !value.toString().isEmpty()) {
                             platform->setValue(value);
                         }
                     });
    auto* handle = new ElegantTextField;
    handle->setObjectName(QStringLiteral("handleField"));
    handle->setAccessibleName(QStringLiteral("Handle"));
    handle->setHintText(QStringLiteral("e.g. @username"));
    auto* label = new ElegantTextField;
    label->setObjectName(QStringLiteral("labelField"));
    label->setAccessibleName(QStringLiteral("Label (optional)"));
    label->setHintText(QStringLiteral("e.g. Main rival"));
    QWidget* cancel = ElegantDialogSurface::makeSecondaryButton(
        QStringLiteral("Cancel"), [guard] { ElegantDialogSurface::popWith(guard, QVariant()); });
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    PrimaryButton* add = ElegantDialogSurface::makePrimaryButton(QStringLiteral("Add"), {});
    add->setObjectName(QStringLiteral("dialogAdd"));
    const auto caption = [](const QString& text) {
        return new StyledTextLabel(text, TextStyles::captionEmphasis, sectionSecondary());
    };
    QPointer<CompetitorsSection> self(this);
    const CompetitorService service = m_controller->service();
    auto submitting = std::make_shared<bool>(false);
    const QPointer<ElegantSelect> platformGuard(platform);
    const QPointer<ElegantTextField> handleGuard(handle);
    const QPointer<ElegantTextField> labelGuard(label);
    const QPointer<PrimaryButton> addGuard(add);
    const auto run = [=] {
        AsyncErrors::detach(sectionSubmit(guard, self, service, submitting, platformGuard,
                                          handleGuard, labelGuard, addGuard));
    };
    add->setOnPressed(run);
    surface->setContent(ElegantDialogSurface::makeColumn(
        {ElegantDialogSurface::makeTitle(QStringLiteral("Add Competitor")),
         ElegantDialogSurface::makeMessage(QStringLiteral("Track a competitor on social media")),
         caption(QStringLiteral("Platform")), platform, caption(QStringLiteral("Handle")), handle,
         caption(QStringLiteral("Label (optional)")), label,
         ElegantDialogSurface::makeButtonRow({cancel, add}, {12})},
        {4, 16, 6, 14, 6, 14, 6, 20}));
    surface->setMainAction(run, handle);
    (void)co_await ElegantDialogSurface::run(this, surface, {});
}
